#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "progression/ProgressionRules.h"

namespace fenomen {

class Registry;
class ViewObject;

// The level screen's milestone marker (child 1 of the object tagged
// "Caution"): shown while a reached milestone is still to claim. Its
// thresholds come from the milestone table, as the panel's do.
class RewardNotification : public Behaviour {
 public:
  static void Bind(Registry& registry);

  // The last one created.
  static inline Ref<RewardNotification> instance;

  std::array<std::int32_t, progression::kMilestones> mileCount{};
  // Looked up at every check.
  Ref<ViewObject> notif;

  void Awake() override;
  void Start() override;

  void MilestoneCautionCheck();
  // Whether some reached milestone is still to claim.
  bool AnyToClaim() const;
};

}  // namespace fenomen
