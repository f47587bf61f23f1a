#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fenomen {

class PrefStore;

// The house's pure rules, tested by tables: the level-start unlock steps,
// the idle drift's leg durations, where the heroine's place scrolls the
// house, the pins' clock and ring, and the collection badge's scenes.
namespace house {

// One level-start unlock step: it runs when "HouseLock" holds `before` (0 =
// no step yet) and the live follower count is at least `followers`; it
// scrolls the strip to `stripX`, shows child `child` of room `room` under the
// rooms holder and stores "HouseLock" = `before` + 1.
struct UnlockStep {
  int before;
  float followers;
  float stripX;
  int room;
  int child;
};
std::span<const UnlockStep> UnlockSteps();

// The steps one level start runs, in order: each is tested after the one
// before it ran. `houseLock` is the stored "HouseLock" (nullopt: absent; a
// stored 0 counts as no step yet).
std::vector<UnlockStep> StepsToRun(std::optional<int> houseLock, float followers);

// v rounded to the nearest integer, halves to the even neighbour.
int Nearest(double v);

// The idle drift's legs from strip X `x`, in seconds: towards X -2420 (the
// rightward leg) and towards X 2420 (the leftward one). Never below 0.
int DriftRightSeconds(float x);
int DriftLeftSeconds(float x);
inline constexpr float kDriftEnd = 2420;

// The strip X that brings the heroine at local X `s` into view; nothing when
// her place is in none of the known stretches.
std::optional<int> WomanPosFor(float s);

// A pin's clock, "MM:SS" with the minutes uncapped (3,600 s is "60:00"), and
// its ring: 1 - remaining / duration within 0 to 1 (0 when duration is 0).
std::string PinClock(int remainingSeconds);
float PinRing(int remainingSeconds, int durationSeconds);

// The collection badge shows its check 4 s after start in every scene but
// the splash (0) and the story intro (the list's N-2).
bool CollectionBadgeScene(int sceneIndex, int sceneCount);
// Whether any collection item is owned, testing the eight keys in their
// order (Jacket first) for a value of exactly 1.
bool AnyCollectionItemOwned(const PrefStore& store);

// Whether any of the thirteen costumes was ever unlocked (not 0).
bool AnyCostumeUnlocked(const PrefStore& store);

}  // namespace house
}  // namespace fenomen
