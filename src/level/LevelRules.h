#pragma once

#include <optional>
#include <string_view>

namespace fenomen {

// The level sequence's rules that need no scene: which number a level shows,
// which levels open which offer, where an advance goes and how a typed scene
// index is read. N is the scene count, read at run time.

// The stored keys the level number rule reads and writes.
struct LevelNumberKeys {
  std::optional<int> increaseLevel;  // "IncreaseLevel", absent on the first pass
  int levelLastPassed = 0;           // "LevelLastPassed"
  friend bool operator==(const LevelNumberKeys&, const LevelNumberKeys&) = default;
};

struct LevelNumberResult {
  int shown = 0;          // the number after "Level"
  LevelNumberKeys after;  // the keys once the level start wrote them
};

// The number shown at scene `index`: the index itself on the first pass, then
// the index plus one (N - 19) per loop. Arriving at N - 4 marks the pass; the
// loop scene N - 3 then counts it, after its own number was taken.
LevelNumberResult LevelNumberRule(int index, int sceneCount, const LevelNumberKeys& before);

// The scene a level advances to (the tutorial house after scene 2 is the
// caller's): the loop scene N - 3 goes back to 16, any other to the next.
int NextLevelIndex(int index, int sceneCount);

// Whether a main level opens the leaderboard at its start: a first arrival
// (not a replay), the house closed, not at 2, 3 or 31, not after a rewarded
// restart. Levels below 15 never do.
bool ShowsLeaderboardAtStart(int index, int last, bool houseShown, int videoReward);

// The two levels whose start opens the house on its room strip: the hammer
// at 32 (which also closes the leaderboard) and 21.
struct HouseAtStart {
  float stripX = 0;
  bool hidesLeaderboard = false;
};
std::optional<HouseAtStart> HouseOpensAtStart(int index);

// The follower offer: every ninth level from 31 on, unless the house or the
// balloon is already on screen.
bool OffersFollowers(int index, bool houseShown, bool balloonShown);

// The levels that offer a collection chest.
bool IsCollectionLevel(int index);

// An optional minus sign and decimal digits, nothing else (no spaces).
bool IsWholeNumber(std::string_view text);

// The scene index typed in `text`: a whole number from 0 to N - 1.
std::optional<int> ParseSceneIndex(std::string_view text, int sceneCount);

}  // namespace fenomen
