#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/TweenHandle.h"
#include "progression/ProgressionRules.h"

namespace fenomen {

class Button;
class PrefStore;
class Registry;
class Text;
class ViewObject;

// The follower milestone panel: fourteen rows, each reached once the stored
// follower count is at least its threshold and claimed once with its
// button. A claim stores "Mile" + n together with what it pays (gold, a
// house prop or a costume), so it is paid once whatever taps, paths or
// relaunches come; a milestone not reached, or whose reward cannot be given
// now, pays nothing and stays open.
class MileStoneManager : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr int kRows = progression::kMilestones;

  // The panel on stage (the last one created).
  static inline Ref<MileStoneManager> instance;
  // How many milestones the save holds as claimed.
  static int ClaimedCount(const PrefStore& store);

  // The thresholds, from the milestone table (as the marker's are).
  std::array<std::int32_t, kRows> mileCount{};
  // Row n (index n - 1): child 0 its look before the threshold, child 1 after.
  std::array<Ref<ViewObject>, kRows> mile;
  std::array<Ref<Button>, kRows> mileB;  // enabled while unclaimed
  std::array<Ref<ViewObject>, kRows> mileTick;
  std::array<Ref<ViewObject>, kRows> mileNot;
  Ref<ViewObject> hand;
  Ref<ViewObject> hand2;
  Ref<ViewObject> mile1Gold;
  Ref<ViewObject> mile3Gold;
  Ref<ViewObject> mile6Gold;
  Ref<ViewObject> milestoneContainer;
  // The panel's own counters (optional): followers and gold.
  Ref<Text> followerText;
  Ref<Text> goldText;
  // Child 1 of the object tagged "Caution", looked up at start.
  Ref<ViewObject> caution;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Shows each row as reached or not, claimed or not.
  void MileStoneChecker();
  // Slides the list to the first milestone still to claim.
  void MileCompleteCheck();
  // Claims milestone n (1 to 14); true when it paid.
  bool Claim(int n);

  bool Reached(int n) const;
  bool Claimed(int n) const;

 private:
  bool GiveReward(int n);
  Routine GoldEffect(Ref<ViewObject> effect);
  void RefreshCounters();

  TweenHandle scroll_;
  bool goldShowPending_ = false;
  bool checked_ = false;
};

}  // namespace fenomen
