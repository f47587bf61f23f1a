/*
 * Answers questions about the level sequence from plain numbers and flags passed in, without
 * touching a scene or stored state. The number rule returns the changed keys in its result, so a
 * caller has to store them itself. Typed scene indexes are checked for form first and for range
 * after.
 */
#include "level/LevelRules.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace fenomen {

LevelNumberResult LevelNumberRule(int index, int sceneCount, const LevelNumberKeys& before) {
  // "IncreaseLevel" is read with two defaults: 1 as the multiplier, 0 as the
  // "has the loop run yet" test.
  const int inc = before.increaseLevel.value_or(1);
  const int loops = before.increaseLevel.value_or(0);
  LevelNumberResult result;
  result.after = before;
  if (index == sceneCount - 4) result.after.levelLastPassed = 1;
  // With 120 scenes and one loop counted, scene 16 shows 16 + 1 * 101 = 117.
  result.shown = loops == 0 ? index : index + inc * (sceneCount - 19);
  // The 2 written here stops a second load of the loop scene from counting the same pass again;
  // scene N - 4 has to set 1 first.
  if (index == sceneCount - 3 && result.after.levelLastPassed == 1) {
    result.after.increaseLevel = before.increaseLevel.value_or(0) + 1;
    result.after.levelLastPassed = 2;
  }
  return result;
}

int NextLevelIndex(int index, int sceneCount) {
  return index == sceneCount - 3 ? 16 : index + 1;
}

bool ShowsLeaderboardAtStart(int index, int last, bool houseShown, int videoReward) {
  if (index < 15) return false;
  const bool quietLevel = index == 2 || index == 3 || index == 31;
  return last != index && !houseShown && !quietLevel && videoReward == 0;
}

std::optional<HouseAtStart> HouseOpensAtStart(int index) {
  if (index == 32) return HouseAtStart{0, true};
  if (index == 21) return HouseAtStart{-1025, false};
  return std::nullopt;
}

bool OffersFollowers(int index, bool houseShown, bool balloonShown) {
  // The multiples of nine that qualify start at 36, then 45, 54.
  return index % 9 == 0 && index >= 31 && !houseShown && !balloonShown;
}

bool IsCollectionLevel(int index) {
  static constexpr std::array kChest = {10, 14, 19, 34, 43, 50, 61};
  if (std::find(kChest.begin(), kChest.end(), index) != kChest.end()) return true;
  // The first level this adds is 64, then 68, 72.
  return index >= 62 && index % 4 == 0;
}

bool IsWholeNumber(std::string_view text) {
  // A lone "-" is empty after this and fails below.
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<int> ParseSceneIndex(std::string_view text, int sceneCount) {
  if (!IsWholeNumber(text)) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Too long for an int is outside the list as well.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // "-5" passes the form test and is refused here, while "-0" reads as 0.
  if (value < 0 || value >= sceneCount) return std::nullopt;
  return value;
}

}  // namespace fenomen
