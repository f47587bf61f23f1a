/*
 * Keeps the player's follower count beside nine rival counts and ranks the ten on screen. Start
 * loads the rivals, or grows and stores them when nothing is stored yet, and LevelAdd grows them
 * again. UpdateShow waits a second, writes the labels and hands over to AddAndSort, which sorts
 * the values and slides each row to the slot of its rank. One fixed row order, with the player
 * last, ties values and labels together. The ranking takes the player from you, refreshed from the
 * store when the rivals are loaded or grown, so store a new count first.
 */
#include "followers/Follower.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "followers/FollowerFormat.h"
#include "followers/LeaderWinner.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

// Counts never wrap: a rival that keeps growing for thousands of levels stops
// at the largest count instead of turning negative.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  // The sum is taken in 64 bits because the 32-bit one could overflow: 2147483647 + 5 gives
  // 2147483652 here and is clamped back to 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void Follower::Awake() {
  claimed_ = ClaimPersistentSingleton(*this, instance);
}

void Follower::Start() {
  // An object that lost the claim must stop here, since SetFollowers may grow the rivals and write
  // them to the shared store.
  if (!claimed_) return;
  follower = keys::Follower.Get(Store());
  // The rivals are loaded (or made) once per launch, before the first level
  // start grows them.
  SetFollowers();
  // The top-ten state ("TopTen") is applied by the next ranking, not here:
  // applied at launch it would hide the climbing panel (and with it the
  // handle on her rows) before the ranking opens, and grow the rivals by the
  // top-ten range at the first level start.
  CreateTopTen();
}

void Follower::ShowPanel() {
  if (ViewObject* panel = GetObject().Child(kPanelChild)) panel->SetActive(true);
}

void Follower::HidePanel() {
  ViewObject* panel = GetObject().Child(kPanelChild);
  if (panel != nullptr && panel->ActiveSelf()) panel->SetActive(false);
}

bool Follower::PanelShown() const {
  const ViewObject* panel = GetObject().Child(kPanelChild);
  return panel != nullptr && panel->ActiveSelf();
}

// Hands out a reference, so growing and loading write straight into the named fields. Row must be
// 0 to 9, and the order must match RowLabel, or a count would appear on another row's label.
std::int32_t& Follower::RowValue(int row) {
  std::int32_t* const values[kRows] = {&pello, &mirela, &marlow, &suvi,  &sani,
                                       &rasko, &tobin,  &nayra,  &dario, &you};
  return *values[row];
}

Text* Follower::RowLabel(int row) const {
  const Ref<Text>* const labels[kRows] = {&pelloT, &mirelaT, &marlowT, &suviT,  &saniT,
                                          &raskoT, &tobinT,  &nayraT,  &darioT, &youT};
  return labels[row]->Get();
}

std::int32_t Follower::StoredFollowerTruncated() const {
  const float stored = keys::Follower.Get(Store());
  // Comparisons with NaN are false, so the clamp would let it through, and casting NaN to an
  // integer is undefined.
  if (std::isnan(stored)) return 0;
  // Truncated toward zero; a count beyond the 32-bit range is held at its end.
  const double clamped = std::clamp<double>(stored, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max());
  // The clamp works in double because a float rounds 2147483647 up to 2147483648, which the cast
  // could not hold.
  return static_cast<std::int32_t>(clamped);
}

// Gives each rival its own draw and stores the sum at once, so the next launch finds the grown
// counts. The top-ten range arrives as 500000 and 200000 and is swapped to run from 200000 to
// 500000.
void Follower::GrowRivals(std::int32_t low, std::int32_t high) {
  // A range given high-to-low still draws between its two ends.
  if (low > high) std::swap(low, high);
  PrefStore& store = Store();
  for (int r = 0; r < kRivals; ++r) {
    std::int32_t& value = RowValue(r);
    value = SaturatingAdd(value, GetEngine().GetRandom().Range(low, high));
    keys::kRivals[static_cast<std::size_t>(r)]->Set(store, value);
  }
  // The player gets no growth here; the rank value is only read again from the store.
  you = StoredFollowerTruncated();
}

void Follower::AddFollower() {
  GrowRivals(topTenMin, topTenMax);
}

void Follower::AddFollowerAfter() {
  GrowRivals(topTenMinAfter, topTenMaxAfter);
}

void Follower::SetFollowers() {
  PrefStore& store = Store();
  // One key answers for all nine, because GrowRivals stores them in the same loop. Without it, the
  // starting values get one growth and are stored.
  if (!keys::pello.Has(store)) {
    AddFollower();
    return;
  }
  for (int r = 0; r < kRivals; ++r) {
    RowValue(r) = keys::kRivals[static_cast<std::size_t>(r)]->Get(store);
  }
  you = StoredFollowerTruncated();
}

Routine Follower::LevelAddCor() {
  AddFollowerAfter();
  co_await NextFrame();
}

void Follower::LevelAdd() {
  StartRoutine(LevelAddCor());
}

void Follower::UpdateShow() {
  StartRoutine(UpdateShowAfterDelay());
}

Routine Follower::UpdateShowAfterDelay() {
  co_await Seconds(1);
  UpdateFollowers();
  co_await AddAndSort();
}

void Follower::UpdateFollowers() {
  for (int row = 0; row < kRows; ++row) {
    if (Text* label = RowLabel(row)) label->SetText(FollowerSimplifier(RowValue(row)));
  }
}

// Ranks by value: a copy is sorted highest first, then each rank looks for the rows holding its
// value. With 900, 700 and 500, the row holding 700 goes to the second slot and reads "2".
Routine Follower::AddAndSort() {
  fenomenFollowers.clear();
  for (int row = 0; row < kRows; ++row)
    fenomenFollowers.push_back(RowValue(row));
  co_await NextFrame();

  std::vector<std::int32_t> sorted = fenomenFollowers;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  if (keys::TopTen.Has(Store())) TopTenMethod();
  co_await NextFrame();

  // positionMove is filled from outside and may hold fewer than ten slots, so the shorter list
  // sets how many ranks are placed.
  const int ranks =
      std::min(static_cast<int>(sorted.size()), static_cast<int>(positionMove.size()));
  for (int i = 0; i < ranks; ++i) {
    ViewObject* slot = positionMove[static_cast<std::size_t>(i)].Get();
    for (int row = 0; row < kRows; ++row) {
      if (RowValue(row) != sorted[static_cast<std::size_t>(i)]) continue;
      // The last row is the player and i starts at 0, so this covers ranks 1 to 9, where at least
      // one rival is level with or behind her. It comes before the label check, so the state is
      // stored even if her row has no view.
      if (row == kRows - 1 && i <= 8) {
        keys::TopTen.Set(Store(), 1);
        TopTenMethod();
      }
      Text* label = RowLabel(row);
      ViewObject* rowObject = label != nullptr ? label->GetObject().Parent() : nullptr;
      if (rowObject == nullptr) continue;
      // Equal values match several ranks; the later move takes over, so the
      // row ends on the last of them.
      GetEngine().GetTweens().KillTweensOf(*rowObject);
      if (slot != nullptr) GetEngine().GetTweens().Move(*rowObject, slot->WorldPosition(), 0.5f);
      SetTextOf(rowObject->Child(0), std::to_string(i + 1));
    }
  }
}

// One ranking can call this more than once, first for the stored key and again when the player's
// rank matches. Every step sets a fixed state, so repeating it changes nothing.
void Follower::TopTenMethod() {
  if (loserPanel) loserPanel->SetActive(false);
  if (winnerPanelForRect) {
    if (Animator* animator = winnerPanelForRect->Get<Animator>()) animator->SetEnabled(true);
  }
  ChangeIncreaseRate();
  // Every ranking applies the state again; the log says so once a run.
  if (!topTenLogged_) GetLog().Debug("TopTen");
  topTenLogged_ = true;
}

// Affects the growth drawn by AddFollowerAfter only; AddFollower and CreateTopTenRoutine keep
// using topTenMin and topTenMax.
void Follower::ChangeIncreaseRate() {
  topTenMinAfter = kTopTenMinAfter;
  topTenMaxAfter = kTopTenMaxAfter;
}

void Follower::CreateTopTen() {
  StartRoutine(CreateTopTenRoutine());
}

Routine Follower::CreateTopTenRoutine() {
  for (int i = 0; i < 10; ++i) {
    followerCounts.push_back(
        static_cast<float>(GetEngine().GetRandom().Range(topTenMin, topTenMax)));
  }
  co_await NextFrame();
  std::sort(followerCounts.begin(), followerCounts.end(), std::greater<>());
  // The winners' board is looked up after the wait and the sort, so it is asked to reorder only
  // once followerCounts runs from highest to lowest.
  if (LeaderWinner* board = LeaderWinner::instance.Get()) board->ModifyOrder();
}

void Follower::NamesCheck() {
  const std::string nickname = keys::Nickname.Get(Store());
  for (std::size_t i = 0; i < playerNames.size() && i < 2; ++i) {
    if (Text* label = playerNames[i].Get()) label->SetText(nickname);
  }
}

std::string Follower::ShowFollower() const {
  return FollowerSimplifier(follower);
}

std::string Follower::FollowerSimplifier(float value) {
  // The namespace is needed: the bare name would find this member first and call itself without
  // end.
  return fenomen::FollowerSimplifier(value);
}

float Follower::LiveCount(const PrefStore& store) {
  if (const Follower* board = instance.Get()) return board->follower;
  return keys::Follower.Get(store);
}

// Memory and store change together, so LiveCount gives the same number with or without a board,
// and the next growth ranks the player by it.
void Follower::SetLiveCount(PrefStore& store, float count) {
  if (Follower* board = instance.Get()) board->follower = count;
  keys::Follower.Set(store, count);
}

void Follower::Bind(Registry& registry) {
  // follower and you have no entry here, because Start fills both from the stored count.
  registry.Add<Follower>("Follower")
      .Field("pello", &Follower::pello)
      .Field("mirela", &Follower::mirela)
      .Field("marlow", &Follower::marlow)
      .Field("suvi", &Follower::suvi)
      .Field("sani", &Follower::sani)
      .Field("rasko", &Follower::rasko)
      .Field("tobin", &Follower::tobin)
      .Field("nayra", &Follower::nayra)
      .Field("dario", &Follower::dario)
      .Field("pelloT", &Follower::pelloT)
      .Field("mirelaT", &Follower::mirelaT)
      .Field("marlowT", &Follower::marlowT)
      .Field("suviT", &Follower::suviT)
      .Field("saniT", &Follower::saniT)
      .Field("raskoT", &Follower::raskoT)
      .Field("tobinT", &Follower::tobinT)
      .Field("nayraT", &Follower::nayraT)
      .Field("darioT", &Follower::darioT)
      .Field("youT", &Follower::youT)
      .Field("positionMove", &Follower::positionMove)
      .Field("playerNames", &Follower::playerNames)
      .Field("topTenNames", &Follower::topTenNames)
      .Field("topTenAvatars", &Follower::topTenAvatars)
      .Field("topTenMin", &Follower::topTenMin)
      .Field("topTenMax", &Follower::topTenMax)
      .Field("topTenMinAfter", &Follower::topTenMinAfter)
      .Field("topTenMaxAfter", &Follower::topTenMaxAfter)
      .Field("loserPanel", &Follower::loserPanel)
      .Field("winnerPanelForRect", &Follower::winnerPanelForRect)
      .Op("FindCam", &Follower::FindCam)
      .Op("LevelAdd", &Follower::LevelAdd)
      .Op("SetFollowers", &Follower::SetFollowers)
      .Op("UpdateShow", &Follower::UpdateShow)
      .Op("CreateTopTen", &Follower::CreateTopTen)
      .Op("ChangeIncreaseRate", &Follower::ChangeIncreaseRate)
      .Op("NamesCheck", &Follower::NamesCheck);
}

}  // namespace fenomen
