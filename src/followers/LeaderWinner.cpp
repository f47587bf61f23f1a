/*
 * Copies the leading followers' names, pictures and counts from the Follower singleton into the
 * board's child rows. Awake publishes the board as instance; OnEnable fills it once counts exist,
 * and ModifyOrder can also be called by its registered name.
 */
#include "followers/LeaderWinner.h"

#include <string>

#include "followers/Follower.h"
#include "platform/core/Image.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void LeaderWinner::Awake() {
  instance = Ref<LeaderWinner>(this);
}

void LeaderWinner::OnEnable() {
  // A board that sat in a closed panel when the counts were drawn is filled
  // the first time it shows.
  if (Follower* board = Follower::instance.Get();
      board != nullptr && !board->followerCounts.empty()) {
    ModifyOrder();
  }
}

void LeaderWinner::ModifyOrder() {
  Follower* board = Follower::instance.Get();
  if (board == nullptr) return;
  const std::vector<float>& counts = board->followerCounts;
  // Entry i of each list goes to row i, so the lists must share one order. The counts decide how
  // many rows are tried, the first missing child ends the loop, and a shorter name or picture list
  // leaves that part of the row unchanged.
  for (std::size_t i = 0; i < counts.size(); ++i) {
    ViewObject* row = GetObject().Child(static_cast<int>(i));
    if (row == nullptr) break;
    if (ViewObject* picture = row->Child(2);
        picture != nullptr && i < board->topTenAvatars.size()) {
      if (Image* image = picture->Get<Image>()) image->SetSprite(board->topTenAvatars[i]);
    }
    if (i < board->topTenNames.size()) SetTextOf(row->Child(1), "@" + board->topTenNames[i]);
    SetTextOf(row->Child(4), Follower::FollowerSimplifier(counts[i]));
    SetTextOf(row->Child(0), std::to_string(i + 1));
    if (Image* background = row->Get<Image>()) {
      const Color colors[3] = {firstColor, secoundColor, thirdColor};
      // The test on i comes before the array access; row 3 onwards gets a default Color.
      background->color = i < 3 ? colors[i] : Color{};
    }
  }
}

void LeaderWinner::Bind(Registry& registry) {
  registry.Add<LeaderWinner>("LeaderWinner")
      .Field("firstColor", &LeaderWinner::firstColor)
      .Field("secoundColor", &LeaderWinner::secoundColor)
      .Field("thirdColor", &LeaderWinner::thirdColor)
      .Op("ModifyOrder", &LeaderWinner::ModifyOrder);
}

}  // namespace fenomen
