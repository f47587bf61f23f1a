#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace fenomen {

class Registry;
class ViewObject;

// The climbing panel: while the player is outside the top ten, a right answer
// makes her row climb through a long anonymous ranking. The panel's children
// are the ranking's rows, top to bottom by sibling order; child 6 is refilled
// at each step and moved to the top, so the names stream past her row. The
// player shown at a rank is always the same one (EntryForRank): while her
// rank holds, so do her neighbours, and no two rows on screen share a handle.
class LeaderLoser : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static inline Ref<LeaderLoser> instance;

  // The shown rank never drops into the top ten: the climb stops at #11.
  static constexpr std::int32_t kLowestStartValue = 8;

  std::int32_t loserStartvalue = 9000;
  float timerSpeed = 0.02f;
  float timerDuration = 3;
  bool isTimer = false;
  std::vector<std::string> names;
  std::vector<std::string> avatars;
  // The player's row: child 3 of the panel's parent.
  Ref<ViewObject> player;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void CallFollerUp();
  void HideBanner();

  // The entry of a list of `size` handles or pictures that stands for the
  // player at `rank`: never the last, and different for up to size - 1
  // ranks in a row.
  static std::size_t EntryForRank(std::int32_t rank, std::size_t size);

 private:
  Routine Climb();
  void FillClimbRow();
  // A row's rank, handle and picture for the player at `rank`.
  void FillRow(ViewObject& row, std::int32_t rank);
  // Puts every row on the slot of its sibling position.
  void LayOutRows();
  void LabelRanks();
  void ShowPlayerChild(int index, bool shown);
  void SetPlayerRank();
  void SetPlayerCount();
  std::vector<Vec2> slots_;
};

}  // namespace fenomen
