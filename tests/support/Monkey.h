#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"

namespace fenomen {
class HeadlessDriver;
}  // namespace fenomen

namespace fenomen::test {

struct MonkeyOptions {
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;  // the save, kept across relaunches
  std::uint64_t seed = 1;
  int actions = 1000;
  int checkEvery = 250;              // actions between invariant checks
  double devShare = 0.25;            // launches with the development tools on
  double maxGapSeconds = 3 * 86400;  // the longest time from a quit to the relaunch
  // A dead end: this much game time and this many taps in one launch
  // without any change of scene or stored key.
  double stuckAfterSeconds = 180;
  int stuckAfterTaps = 50;
  bool logToFile = true;
};

struct MonkeyReport {
  std::uint64_t seed = 0;
  int actions = 0;
  int checks = 0;
  int launches = 0;
  double gameSeconds = 0;
  std::map<std::string, int> kinds;  // actions by kind
  std::set<int> scenes;              // scene indices that were active
  std::uint64_t trace = 0;           // every action and where it left the game
  std::string failure;               // empty when every invariant held
  std::vector<std::string> lastActions;

  bool Ok() const { return failure.empty(); }
};

// Plays the real game headless with random input, the way a careless player
// would: taps anywhere and on the buttons shown, random UTF-8 typed into
// fields, Enter, Backspace, back and other keys, long presses, waits, and
// quits with a relaunch on the same save up to days later. Every few hundred
// actions (and at every quit) it checks the game's invariants, and it fails
// when minutes of game time pass with taps landing and nothing changing.
// The same options give the same run.
class Monkey {
 public:
  explicit Monkey(MonkeyOptions options);
  ~Monkey();
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;

  MonkeyReport Run();

 private:
  bool Launch();
  void Quit();
  void Act();
  void TapPoint(Vec2 at, const std::string& kind);
  void TapButton();
  void TypeText();
  void PressKey();
  void LongPress();
  void Wait();
  void Relaunch(double gapSeconds, const std::string& why);
  void Step(int frames);
  std::string Describe(const std::string& what) const;
  void Note(const std::string& kind, const std::string& what);
  bool Check();
  bool WatchProgress();
  void Fail(const std::string& why);

  MonkeyOptions options_;
  Registry registry_;
  Random random_;
  std::unique_ptr<HeadlessDriver> driver_;
  MonkeyReport report_;
  std::int64_t clockUnix_;
  double earlierLaunchesSeconds_ = 0;
  std::uint64_t signature_ = 0;
  double lastChangeAt_ = 0;
  int tapsSinceChange_ = 0;
  std::deque<std::string> recent_;
};

}  // namespace fenomen::test
