#pragma once

namespace fenomen {

class Engine;

// The level screen's gift bars as the level flow reaches them; nothing when
// the screen has none.
namespace giftBars {

// Every bar hides (the clean screen).
void CloseBars(Engine& engine);
// The bar of the player's band shows again, whatever the last answer was.
void OpenBar(Engine& engine);

}  // namespace giftBars
}  // namespace fenomen
