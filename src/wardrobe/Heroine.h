#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"

namespace fenomen {

class Animator;
class Registry;

// The heroine's rig (the template Heroine), on its root next to its
// Animator. The animator holds her reactions ("Cheer", "Sad", "Shocked"),
// her idle loop and her poses "Pose1" … "Pose11". A rig dressed in a named
// look gets that look's `posePrefix`, and its poses go by the look's names
// ("WomanBunny3"), the names the house plays them by.
class Heroine : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr int kPoses = 11;
  static constexpr std::string_view kPoseState = "Pose";
  static constexpr std::string_view kShocked = "Shocked";

  std::string posePrefix;

  void Awake() override;

  // The state that plays pose n: posePrefix + n, or "Pose" + n.
  std::string PoseState(int n) const;
  // Plays pose n (1 to kPoses); another n is logged and ignored.
  void Pose(int n);
  // Her start at a mishap.
  void Shocked();

 private:
  Animator* Rig() const;
};

}  // namespace fenomen
