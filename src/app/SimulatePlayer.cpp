#include "app/SimulatePlayer.h"

#include <unistd.h>

#include <cstdlib>

#include "app/AutoPlayer.h"
#include "app/PlayerProfile.h"
#include "app/ScratchDir.h"
#include "app/SimulateGoldBook.h"
#include "app/SimulateMetrics.h"
#include "economy/GoldManager.h"
#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "platform/core/HeadlessDriver.h"

namespace fenomen {

namespace {

// Throwaway saves are written hundreds of times a level: in memory (tmpfs)
// when the machine has one, that costs a quarter less. A TMPDIR of the
// caller's choosing wins.
std::filesystem::path ScratchParent() {
  if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') return {};
  std::error_code ec;
  const std::filesystem::path shm = "/dev/shm";
  if (std::filesystem::is_directory(shm, ec) && access(shm.c_str(), W_OK) == 0) return shm;
  return {};
}

// The wallet reports to the player's book while she plays, to nobody after.
class LedgerScope {
 public:
  explicit LedgerScope(GoldLedger& ledger) { GoldManager::ledger = &ledger; }
  ~LedgerScope() { GoldManager::ledger = nullptr; }
  LedgerScope(const LedgerScope&) = delete;
  LedgerScope& operator=(const LedgerScope&) = delete;
};

}  // namespace

SimulatePlayer::SimulatePlayer(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {
  RegisterGameTypes(registry_);
}

SimulatedRun SimulatePlayer::Play(const PlayerProfile& profile, std::uint64_t seed, int levels) {
  SimulatedRun run;
  ScratchDir scratch;
  if (!scratch.Create("fenomen-simulate", ScratchParent())) {
    run.failure = "cannot make a temporary data folder";
    return run;
  }
  HeadlessOptions headless;
  headless.assetsDir = assetsDir_;
  headless.dataDir = scratch.Path();
  headless.seed = seed;
  headless.frameSeconds = 0.1;  // as autoplay: coarse frames, the fixed steps stay 0.02 s
  headless.logToFile = false;   // nobody reads a throwaway run's log or events file
  headless.scratchSave = true;  // nor keeps its save
  SimulateGoldBook gold;
  const LedgerScope ledger(gold);
  HeadlessDriver driver(registry_, headless);
  Engine& engine = driver.GetEngine();
  engine.GetLog().SetEchoLevel(LogLevel::Error);
  SetUpGame(engine, false);
  if (!driver.Start(0)) {
    run.failure = "the first scene could not be loaded";
    return run;
  }
  AutoplayOptions options;
  options.levels = levels;
  options.seed = seed;
  options.Use(profile);
  AutoPlayer player(driver, options);
  player.OnLevelDone([&](int) {
    run.levels.push_back(ReadMetrics({engine, gold, player.RightAnswers(), player.LiveLevels()}));
  });
  const AutoplaySummary summary = player.Run();
  run.stuck = summary.stuck;
  run.stuckReason = summary.stuckReason;
  run.levelsAnswered = summary.levelsAnswered;
  run.end = ReadMetrics({engine, gold, player.RightAnswers(), player.LiveLevels()});
  engine.Quit();
  return run;
}

}  // namespace fenomen
