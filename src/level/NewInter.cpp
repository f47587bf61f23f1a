/*
 * Shows the board of live streamers and keeps its numbers growing from one opening to the next.
 * OnEnable settles the value of a full bar, grows and stores the four rivals, takes her followers
 * as the fifth value and then starts Ranking, which scales the bars and moves the rows to their
 * places. Values, Rows and the labels all use the same order, and their indices have to keep
 * matching.
 */
#include "level/NewInter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "followers/FollowerFormat.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

constexpr float kBarSeconds = 0.5f;
constexpr float kRowSeconds = 0.5f;
constexpr float kBarBackSeconds = 0.1f;
constexpr double kPause = 0.6;

// Followers as a whole count, kept within an int.
int Truncated(float followers) {
  // Written this way round, the test turns NaN into 0 as well as zero and negative counts.
  if (!(followers > 0)) return 0;
  // As a float the largest int rounds up to 2147483648, so the comparison stops each value the
  // cast below couldn't hold.
  if (followers >= static_cast<float>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(followers);
}

// A rival grown by `by`, stopping at the largest int rather than wrapping.
int Grown(int value, int by) {
  // Added in 64 bits, so 2147483000 + 5000 comes out as 2147488000 and is then cut to 2147483647;
  // a sum below zero becomes 0.
  const std::int64_t sum = static_cast<std::int64_t>(value) + by;
  return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

void ScaleBar(Tweens& tweens, ViewObject* row, float x, float seconds) {
  ViewObject* bar = row != nullptr ? row->Child(0) : nullptr;
  if (bar != nullptr) tweens.Scale(*bar, Vec2{x, bar->localScale.y}, seconds);
}

}  // namespace

void NewInter::Awake() {
  // OnEnable measures against this and adds to it, so the stored value has to be in place first.
  maxFillNumber = keys::Fill.GetOr(Store(), kFillDefault);
}

std::vector<int> NewInter::Values() const {
  return {girlNormal, girlBlonde, tovi, rasko, you};
}

std::vector<ViewObject*> NewInter::Rows() const {
  return {girlNormalObj.Get(), girlBlondeObj.Get(), toviObj.Get(), raskoObj.Get(), youObj.Get()};
}

void NewInter::OnEnable() {
  PrefStore& store = Store();
  GetEngine().Services().GetProductAnalytics().Progression(ProgressionStatus::Start, "NewPanel",
                                                           "NewPanelOpened");
  // One key answers for all four, as the first opening writes them together. It is read before
  // those writes, which would make it true.
  const bool created = keys::girlNormal.Has(store);
  const int follower = Truncated(keys::Follower.Get(store));

  // The bar's scale follows the values as they stood before this opening:
  // the stored rivals (the scene's while there are none) and her followers.
  // One step per opening, so a player far ahead widens it over several.
  const std::vector<int> before =
      created ? std::vector<int>{keys::girlNormal.Get(store), keys::girlBlonde.Get(store),
                                 keys::tovi.Get(store), keys::rasko2.Get(store), follower}
              : std::vector<int>{girlNormal, girlBlonde, tovi, rasko, follower};
  // Exactly full counts: 15000000 against the default gives 1, and the full bar then becomes
  // 20000000.
  const bool full = std::any_of(before.begin(), before.end(), [this](int value) {
    return static_cast<float>(value) / maxFillNumber >= 1;
  });
  if (full) {
    maxFillNumber += kFillStep;
    keys::Fill.Set(store, maxFillNumber);
  }

  if (created) {
    Random& random = GetEngine().GetRandom();
    const std::pair<int*, const IntKey*> rivals[] = {{&girlNormal, &keys::girlNormal},
                                                     {&girlBlonde, &keys::girlBlonde},
                                                     {&tovi, &keys::tovi},
                                                     {&rasko, &keys::rasko2}};
    // The stored value is the base, so the scene's starting values no longer matter after the
    // first opening.
    for (const auto& [value, key] : rivals) {
      *value = Grown(key->Get(store), random.Range(topTenMinAfter, topTenMaxAfter));
      key->Set(store, *value);
    }
  } else {
    // A rival starts at its scene value plus its constant: tovi with 1000 in the scene begins at
    // 2001000.
    girlNormal = Grown(girlNormal, kFirstGirlNormal);
    girlBlonde = Grown(girlBlonde, kFirstGirlBlonde);
    tovi = Grown(tovi, kFirstTovi);
    rasko = Grown(rasko, kFirstRasko);
    keys::girlNormal.Set(store, girlNormal);
    keys::girlBlonde.Set(store, girlBlonde);
    keys::tovi.Set(store, tovi);
    keys::rasko2.Set(store, rasko);
  }
  you = follower;

  // Started once all five values are set, since Ranking takes its copy from them.
  StartRoutine(Ranking());

  const Ref<Text>* labels[] = {&girlNormalT, &girlBlondeT, &toviT, &raskoT, &youT};
  const std::vector<int> values = Values();
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (Text* label = labels[i]->Get()) {
      label->SetText(FollowerSimplifier(static_cast<float>(values[i])));
    }
  }
}

Routine NewInter::Ranking() {
  // One copy serves the bars, the sort and the places, so each sorted value finds a row even if
  // the members change during the pauses.
  fenomenFollowersNew = Values();
  co_await NextFrame();
  std::vector<int> sorted = fenomenFollowersNew;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  co_await Seconds(kPause);
  Tweens& tweens = GetEngine().GetTweens();
  const std::vector<ViewObject*> rows = Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A value past the full bar is drawn full until the bar widens.
    const float fill =
        std::clamp(static_cast<float>(fenomenFollowersNew[i]) / maxFillNumber, 0.0f, 1.0f);
    ScaleBar(tweens, rows[i], fill, kBarSeconds);
  }
  co_await Seconds(kPause);
  // Each place takes one row, the first of equal values first, so rows with
  // the same count stand one above the other instead of on one spot.
  std::vector<bool> placed(rows.size(), false);
  // For 5, 9, 9, 2, 7 the order is 9, 9, 7, 5, 2: row 1 goes first, row 2 second because row 1 is
  // already placed, then rows 4, 0 and 3. Rows ranked past the end of posMove stay where they are.
  for (std::size_t rank = 0; rank < sorted.size() && rank < posMove.size(); ++rank) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (placed[i] || fenomenFollowersNew[i] != sorted[rank]) continue;
      placed[i] = true;
      if (rows[i] != nullptr) tweens.MoveLocal(*rows[i], posMove[rank], kRowSeconds);
      break;
    }
  }
}

void NewInter::OnDisable() {
  Tweens& tweens = GetEngine().GetTweens();
  // Shrunk back to nothing, so the next opening can grow the bars again from the left edge.
  for (ViewObject* row : Rows())
    ScaleBar(tweens, row, 0, kBarBackSeconds);
}

void NewInter::Bind(Registry& registry) {
  registry.Add<NewInter>("NewInter")
      .Field("girlNormal", &NewInter::girlNormal)
      .Field("girlBlonde", &NewInter::girlBlonde)
      .Field("tovi", &NewInter::tovi)
      .Field("rasko", &NewInter::rasko)
      .Field("topTenMinAfter", &NewInter::topTenMinAfter)
      .Field("topTenMaxAfter", &NewInter::topTenMaxAfter)
      .Field("girlNormalObj", &NewInter::girlNormalObj)
      .Field("girlBlondeObj", &NewInter::girlBlondeObj)
      .Field("toviObj", &NewInter::toviObj)
      .Field("raskoObj", &NewInter::raskoObj)
      .Field("youObj", &NewInter::youObj)
      .Field("girlNormalT", &NewInter::girlNormalT)
      .Field("girlBlondeT", &NewInter::girlBlondeT)
      .Field("toviT", &NewInter::toviT)
      .Field("raskoT", &NewInter::raskoT)
      .Field("youT", &NewInter::youT)
      .Field("posMove", &NewInter::posMove);
}

}  // namespace fenomen
