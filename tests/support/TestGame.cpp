/*
 * Owns a game's registry, save folder and headless driver, and replaces the driver for every
 * launch. The types are registered once, and each launch goes through Start, which differs only in
 * the folder and the seed it is given.
 */
#include "support/TestGame.h"

#include "game/GameSetup.h"
#include "game/GameTypes.h"

namespace fenomen::test {

TestGame::TestGame(TestGameOptions options)
    : options_(std::move(options)), dir_(std::make_unique<TempDir>()) {
  RegisterGameTypes(registry_);
  Relaunch();
}

TestGame::~TestGame() {
  // The engine goes before the folder it keeps its save in.
  driver_.reset();
}

std::filesystem::path TestGame::Fixture(std::string_view name) {
  return std::filesystem::path(FENOMEN_FIXTURES_DIR) / name;
}

// The given seed holds for this launch only; a later call without one goes back to the options'
// seed.
void TestGame::Relaunch(std::optional<std::uint64_t> seed) {
  Start(dir_->Path(), seed.value_or(options_.seed));
}

void TestGame::RelaunchAt(const std::filesystem::path& dataDir) {
  Start(dataDir, options_.seed);
}

void TestGame::Start(const std::filesystem::path& dataDir, std::uint64_t seed) {
  // The old engine must be gone before a new one opens what may be the same folder.
  driver_.reset();
  HeadlessOptions headless;
  headless.assetsDir = options_.assetsDir;
  headless.dataDir = dataDir;
  headless.frameSeconds = options_.frameSeconds;
  headless.seed = seed;
  headless.logToFile = options_.logToFile;
  driver_ = std::make_unique<HeadlessDriver>(registry_, headless);
  driver_->GetEngine().GetLog().SetEchoLevel(options_.echo);
  if (options_.setUpGame) SetUpGame(driver_->GetEngine(), false);
}

void TestGame::FreshSave() {
  // Replacing dir_ deletes the old folder, so the engine using it goes first.
  driver_.reset();
  dir_ = std::make_unique<TempDir>();
  Relaunch();
}

}  // namespace fenomen::test
