/*
 * Turns positions, counts and stored keys into the numbers and decisions the house acts on,
 * without touching the scene. Unlocks and heroine places are looked up in fixed tables, while
 * drift times, clock and ring are computed. The functions keep no state, so callers may use them
 * in any order.
 */
#include "house/HouseRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>

#include "state/Keys.h"

namespace fenomen::house {

namespace {

// Rows must stay in rising order of their first number, because StepsToRun passes over the table
// once.
constexpr std::array<UnlockStep, 9> kSteps = {{
    {0, 100000, 650, 2, 4},
    {1, 500000, -480, 3, 3},
    {2, 750000, -1330, 8, 4},
    {3, 1000000, -1330, 10, 4},
    {4, 1500000, 50, 5, 6},
    {5, 2000000, -2420, 9, 3},
    {6, 2500000, -2340, 11, 4},
    {7, 3000000, -1920, 12, 6},
    {8, 5000000, 2040, 1, 4},
}};

// The stretches of the heroine's local X, tested in this order; a later
// match wins. Bounds are strict.
struct WomanStretch {
  float low, high;
  int stripX;
};
// The gaps are deliberate input cases: X 800 lies in no row and yields no strip position.
constexpr std::array<WomanStretch, 5> kWomanStretches = {{
    {100, 500, 720},
    {1300, 2000, -430},
    {2300, 2700, -1240},
    {3300, 3600, -2000},
    {3700, 3900, -2300},
}};

}  // namespace

std::span<const UnlockStep> UnlockSteps() {
  return kSteps;
}

// With a stored 1 and 800,000 followers, steps 1 and 2 run; step 3 then fails its 1,000,000
// threshold. Each step needs its predecessor done, so none can be skipped.
std::vector<UnlockStep> StepsToRun(std::optional<int> houseLock, float followers) {
  std::vector<UnlockStep> run;
  int done = houseLock.value_or(0);
  for (const UnlockStep& step : kSteps) {
    if (done == step.before && followers >= step.followers) {
      run.push_back(step);
      done = step.before + 1;
    }
  }
  return run;
}

int Nearest(double v) {
  // nearbyint rounds halves to even in the default rounding mode.
  return static_cast<int>(std::nearbyint(v));
}

int DriftRightSeconds(float x) {
  // Rounded before the sign test, so an X of 0.4 counts as the centre and takes 20 s.
  const int at = Nearest(x);
  int seconds = 20;
  if (at > 0) {
    // X 2420 gives (20 + 60) / 2 = 40 s.
    seconds = (Nearest(at / 121.0) + 60) / 2;
  } else if (at < 0) {
    // X -1210 gives -10 + 20 = 10 s.
    seconds = Nearest(at / 121.0) + 20;
  }
  // A strip beyond the end would give a negative time, so it is raised to 0.
  return std::max(seconds, 0);
}

int DriftLeftSeconds(float x) {
  const int at = Nearest(x);
  // X -1210 gives 20 + 10 = 30 s, X 1210 gives 10 s.
  return std::max(at == 0 ? 20 : 20 - Nearest(at / 121.0), 0);
}

std::optional<int> WomanPosFor(float s) {
  std::optional<int> pos;
  if (s < -1500) pos = 2420;
  for (const WomanStretch& stretch : kWomanStretches) {
    if (s > stretch.low && s < stretch.high) pos = stretch.stripX;
  }
  return pos;
}

// 75 s becomes "01:15".
std::string PinClock(int remainingSeconds) {
  return fmt::format("{:02}:{:02}", remainingSeconds / 60, remainingSeconds % 60);
}

float PinRing(int remainingSeconds, int durationSeconds) {
  // Avoids a division by zero for a pin without a length. Otherwise 30 s left of 120 gives 0.75.
  if (durationSeconds == 0) return 0;
  const float ring =
      1.0f - static_cast<float>(remainingSeconds) / static_cast<float>(durationSeconds);
  return std::clamp(ring, 0.0f, 1.0f);
}

// With 40 scenes, index 38 is excluded but 39 is not.
bool CollectionBadgeScene(int sceneIndex, int sceneCount) {
  return sceneIndex > 0 && sceneIndex != sceneCount - 2;
}

bool AnyCollectionItemOwned(const PrefStore& store) {
  static const IntKey* const kItems[] = {&keys::CollectionJacket,     &keys::CollectionShoe,
                                         &keys::CollectionLipstick,   &keys::CollectionParfume,
                                         &keys::CollectionPurse,      &keys::CollectionWatch,
                                         &keys::CollectionSunglasses, &keys::CollectionPhone};
  return std::any_of(std::begin(kItems), std::end(kItems),
                     [&store](const IntKey* item) { return item->Get(store) == 1; });
}

bool AnyCostumeUnlocked(const PrefStore& store) {
  static const IntKey* const kCostumes[] = {
      &keys::Vampir, &keys::Bunny, &keys::Military, &keys::Uniform, &keys::Cardy,
      &keys::Goat,   &keys::Cream, &keys::Meat,     &keys::Harley,  &keys::Pumpkin,
      &keys::Gypsy,  &keys::Lgbt,  &keys::Brusko};
  // Any nonzero value counts here, unlike the collection check, which wants exactly 1.
  return std::any_of(std::begin(kCostumes), std::end(kCostumes),
                     [&store](const IntKey* costume) { return costume->Get(store) != 0; });
}

}  // namespace fenomen::house
