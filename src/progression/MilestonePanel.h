#pragma once

namespace fenomen {

class Engine;

// The follower milestone panel as the rest of the game reaches it: child 0
// of the object tagged "Mile".
namespace milestones {

inline constexpr const char* kHolderTag = "Mile";
inline constexpr int kPanelChild = 0;

// Shows the panel; nothing when the game has no milestone panel on stage.
void OpenPanel(Engine& engine);

}  // namespace milestones
}  // namespace fenomen
