/*
 * Plays the heroine's poses under the names of the look she wears. Awake renames the animator's
 * pose states once, and Pose later builds the same names through PoseState, so `posePrefix` has to
 * be set before Awake and left alone afterwards.
 */
#include "wardrobe/Heroine.h"

#include <fmt/format.h>

#include "platform/core/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

Animator* Heroine::Rig() const {
  return GetObject().Get<Animator>();
}

std::string Heroine::PoseState(int n) const {
  return fmt::format("{}{}", posePrefix.empty() ? kPoseState : std::string_view(posePrefix), n);
}

void Heroine::Awake() {
  Animator* animator = Rig();
  if (animator == nullptr) {
    GetLog().Warning("{}: Heroine has no Animator for her poses", GetObject().Path());
    return;
  }
  if (posePrefix.empty()) return;
  // The poses take the look's names; a pose chosen as the first state
  // follows.
  for (int n = 1; n <= kPoses; ++n) {
    const std::string plain = fmt::format("{}{}", kPoseState, n);
    const int index = animator->states.IndexOf(plain);
    // A rig without this pose is accepted; the remaining numbers are still renamed.
    if (index < 0) continue;
    animator->states.states[static_cast<std::size_t>(index)].name = PoseState(n);
    // The default state is held by name, so it must be renamed too: with prefix "WomanBunny",
    // "Pose1" becomes "WomanBunny1".
    if (animator->defaultState == plain) animator->defaultState = PoseState(n);
  }
}

void Heroine::Pose(int n) {
  if (n < 1 || n > kPoses) {
    GetLog().Warning("{}: no pose {} (1 to {})", GetObject().Path(), n, kPoses);
    return;
  }
  // Without an Animator nothing plays; Awake has already logged that.
  if (Animator* animator = Rig()) animator->Play(PoseState(n));
}

void Heroine::Shocked() {
  if (Animator* animator = Rig()) animator->Play(std::string(kShocked));
}

void Heroine::Bind(Registry& registry) {
  registry.Add<Heroine>("Heroine")
      .Field("posePrefix", &Heroine::posePrefix)
      .Op("Pose", &Heroine::Pose)
      .Op("Shocked", &Heroine::Shocked);
}

}  // namespace fenomen
