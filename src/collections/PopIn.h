#pragma once

namespace fenomen {

class ViewObject;

namespace collections {

// A granted item's pop-in: the object snaps to nothing and grows back to
// full size over 0.75 s. The growth reads its start after the snap, or it
// would grow from the full size it already has.
void PlayPopIn(ViewObject& object);

inline constexpr float kSnapSeconds = 0.01f;
inline constexpr float kGrowSeconds = 0.75f;

}  // namespace collections
}  // namespace fenomen
