/*
 * Shows the ranks around the player and animates her climb. Enabling the panel stores the current
 * value, labels the rows and, when the stored answer is 1, starts Climb. That routine and Update
 * share isTimer: Climb sets it and keeps turning the rows, Update counts the time down and clears
 * it. Climb then stores the value reached and labels the rows again. The rank shown for her is
 * always loserStartvalue plus 3.
 */
#include "followers/LeaderLoser.h"

#include <fmt/format.h>

#include <utility>

#include "ads/AdController.h"
#include "followers/Follower.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

// Euclid's algorithm: the remainder is worked out before b is replaced. For 5 and 10 the pairs run
// (10, 5), then (5, 0), giving 5.
std::size_t Gcd(std::size_t a, std::size_t b) {
  while (b != 0)
    a = std::exchange(b, a % b);
  return a;
}

}  // namespace

std::size_t LeaderLoser::EntryForRank(std::int32_t rank, std::size_t size) {
  // The last entry is never used; the others follow each other in steps
  // that share no factor with their count, so the ranks of one screen (up
  // to that count) all differ.
  const std::size_t used = size > 1 ? size - 1 : size;
  // An empty list also gives 0, so callers must check for one before indexing, as FillRow does.
  if (used <= 1) return 0;
  std::size_t step = 5;
  // With 11 entries 10 are used: 5 and 6 share a factor with 10, so the step becomes 7, and rank
  // 12 gives 2 * 7 % 10 = entry 4.
  while (Gcd(step, used) != 1)
    ++step;
  const auto m = static_cast<std::int64_t>(used);
  // The remainder of a negative number is negative in C++, so m is added: -1 with m = 10 becomes
  // 9.
  const std::int64_t r = ((static_cast<std::int64_t>(rank) % m) + m) % m;
  return static_cast<std::size_t>((r * static_cast<std::int64_t>(step)) % m);
}

void LeaderLoser::Awake() {
  instance = Ref<LeaderLoser>(this);
  if (keys::StartValue.Has(Store())) loserStartvalue = keys::StartValue.Get(Store());
  if (ViewObject* parent = GetObject().Parent()) player = Ref<ViewObject>(parent->Child(3));
  // The places are saved before a climb reorders the rows; LayOutRows relies on them afterwards.
  for (const auto& row : GetObject().Children())
    slots_.push_back(row->localPosition);
}

void LeaderLoser::OnEnable() {
  // Gives Climb its starting point, which it later subtracts the reached value from.
  keys::StartValue.Set(Store(), loserStartvalue);
  // The rows and her rank read from the stored rank, not from the numbers
  // the panel was drawn with.
  LabelRanks();
  SetPlayerRank();
  SetPlayerCount();
  if (keys::Answer.Get(Store()) == 1) CallFollerUp();
  if (Follower* board = Follower::instance.Get()) board->NamesCheck();
}

void LeaderLoser::Update() {
  if (!isTimer) return;
  timerDuration -= static_cast<float>(GetTime().deltaTime);
  if (timerDuration < 0) isTimer = false;
}

void LeaderLoser::CallFollerUp() {
  StartRoutine(Climb());
}

Routine LeaderLoser::Climb() {
  Tweens& tweens = GetEngine().GetTweens();
  if (player) tweens.Scale(*player, 1.3f, 0.5f);
  ShowPlayerChild(8, true);
  ShowPlayerChild(9, true);
  SetPlayerCount();
  timerDuration = 3;
  isTimer = true;

  while (isTimer) {
    FillClimbRow();
    // At the lowest value the rows go on turning until the time is up, but the rank stays put.
    if (loserStartvalue > kLowestStartValue) --loserStartvalue;
    SetPlayerRank();
    if (ViewObject* row = GetObject().Child(6)) {
      // Moving the row to the front shifts those before it by one index, so the next pass fills
      // another row.
      row->SetAsFirstSibling();
      LayOutRows();
    }
    co_await Seconds(timerSpeed);
  }

  if (player) {
    // The store still holds the value from before the climb, so it must be read before the Set
    // below: from 100 down to 60 reads "40".
    const std::int32_t climbed = keys::StartValue.Get(Store()) - loserStartvalue;
    SetTextOf(player->Child(7), fmt::format("{}", climbed));
  }
  keys::StartValue.Set(Store(), loserStartvalue);
  LabelRanks();
  ShowPlayerChild(7, false);
  if (player) {
    tweens.Scale(*player, 1.0f, 0.3f);
    if (ViewObject* rest = GetObject().Child(1)) player->SetWorldPosition(rest->WorldPosition());
  }
  ShowPlayerChild(2, true);
  ShowPlayerChild(7, true);
  ShowPlayerChild(8, false);
  ShowPlayerChild(9, false);

  co_await Seconds(0.2);
  ShowPlayerChild(4, true);
  co_await Seconds(0.2);
  ShowPlayerChild(5, true);
  co_await Seconds(0.1);
  ShowPlayerChild(6, true);
  co_await Seconds(0.1);
  ShowPlayerChild(7, false);
  co_await Seconds(0.1);
  for (int child : {2, 4, 5, 6})
    ShowPlayerChild(child, false);
}

void LeaderLoser::FillClimbRow() {
  if (ViewObject* row = GetObject().Child(6)) FillRow(*row, loserStartvalue);
}

void LeaderLoser::FillRow(ViewObject& row, std::int32_t rank) {
  SetTextOf(row.Child(0), fmt::format("#{}", rank));
  if (!names.empty()) SetTextOf(row.Child(1), "@" + names[EntryForRank(rank, names.size())]);
  if (avatars.empty()) return;
  if (ViewObject* picture = row.Child(2)) {
    if (Image* image = picture->Get<Image>()) {
      image->SetSprite(avatars[EntryForRank(rank, avatars.size())]);
    }
  }
}

void LeaderLoser::LayOutRows() {
  const auto& rows = GetObject().Children();
  for (std::size_t i = 0; i < rows.size() && i < slots_.size(); ++i) {
    rows[i]->localPosition = slots_[i];
  }
}

void LeaderLoser::LabelRanks() {
  // Her row rests on row 1, so the rows read her rank minus one, her rank
  // (hidden under her row), plus one, and so on, each with its own player.
  const int rank = loserStartvalue + 3;
  // With loserStartvalue 97 her rank is 100, and the rows read 99, 100, 101 and onwards.
  const auto& rows = GetObject().Children();
  for (std::size_t i = 0; i < rows.size(); ++i)
    FillRow(*rows[i], rank + static_cast<int>(i) - 1);
}

void LeaderLoser::ShowPlayerChild(int index, bool shown) {
  if (!player) return;
  if (ViewObject* child = player->Child(index)) child->SetActive(shown);
}

void LeaderLoser::SetPlayerRank() {
  if (player) SetTextOf(player->Child(0), fmt::format("#{}", loserStartvalue + 3));
}

void LeaderLoser::SetPlayerCount() {
  if (!player) return;
  Follower* board = Follower::instance.Get();
  ViewObject* holder = player->Child(1);
  if (board != nullptr && holder != nullptr) SetTextOf(holder->Child(0), board->ShowFollower());
}

void LeaderLoser::HideBanner() {
  // Where no ad controller exists, the call does nothing.
  if (AdController* ads = AdController::Instance.Get()) ads->HideBanner();
}

void LeaderLoser::Bind(Registry& registry) {
  registry.Add<LeaderLoser>("LeaderLoser")
      .Field("timerSpeed", &LeaderLoser::timerSpeed)
      .Field("names", &LeaderLoser::names)
      .Field("avatars", &LeaderLoser::avatars)
      .Op("CallFollerUp", &LeaderLoser::CallFollerUp)
      .Op("HideBanner", &LeaderLoser::HideBanner);
}

}  // namespace fenomen
