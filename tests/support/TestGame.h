#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "support/TempDir.h"

namespace fenomen::test {

struct TestGameOptions {
  // The real game's assets, or a fixture folder (Fixture("level")).
  std::filesystem::path assetsDir = FENOMEN_ASSETS_DIR;
  double frameSeconds = 1.0 / 60.0;
  std::uint64_t seed = 1;
  // The level scene hook and the rest of the game's set-up, as the game
  // installs them (real assets only).
  bool setUpGame = false;
  // Log lines echoed to stderr from this level up.
  LogLevel echo = LogLevel::Info;
  // The log file and the events file in the save's folder.
  bool logToFile = false;
};

// The one way tests start the game: every behaviour type registered, a
// headless engine on a fresh save in a temporary folder that lives as long as
// the fixture. Relaunch() is a new process on the same save.
class TestGame {
 public:
  explicit TestGame(TestGameOptions options = {});
  ~TestGame();

  static std::filesystem::path Fixture(std::string_view name);

  HeadlessDriver& Driver() { return *driver_; }
  Engine& GetEngine() { return driver_->GetEngine(); }
  PrefStore& Store() { return driver_->Store(); }
  Registry& GetRegistry() { return registry_; }
  const std::filesystem::path& DataDir() const { return dir_->Path(); }

  // A fresh engine over the same save; `seed` replaces the options' seed.
  void Relaunch(std::optional<std::uint64_t> seed = std::nullopt);
  // A fresh engine over another data folder (one a test has damaged).
  void RelaunchAt(const std::filesystem::path& dataDir);
  // Forgets the save: the next Relaunch is a first run.
  void FreshSave();

 private:
  TestGameOptions options_;
  std::unique_ptr<TempDir> dir_;
  Registry registry_;
  std::unique_ptr<HeadlessDriver> driver_;

  void Start(const std::filesystem::path& dataDir, std::uint64_t seed);
};

}  // namespace fenomen::test
