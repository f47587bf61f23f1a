#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "economy/GoldManager.h"
#include "followers/Follower.h"
#include "game/GameTypes.h"
#include "platform/core/FixedClock.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "support/SceneQueries.h"
#include "support/TempDir.h"

namespace fenomen::test {

// The game's real persistent leaderboard (the "Leaderboard" template, as the
// splash holds it) with a gold wallet, on a save that survives relaunches.
class LeaderboardScene : public ::testing::Test {
 protected:
  LeaderboardScene() : dir_(std::make_unique<TempDir>()) { RegisterGameTypes(registry_); }

  // Forgets the save: the next launch is a first one.
  void FreshSave() {
    driver_.reset();
    dir_ = std::make_unique<TempDir>();
  }

  // A new process on the same save: a fresh engine, the clock at `now`.
  void Launch(std::uint64_t seed = 1, LocalDateTime now = {}) {
    driver_.reset();
    HeadlessOptions options;
    options.assetsDir = FENOMEN_ASSETS_DIR;
    options.dataDir = dir_->Path();
    options.logToFile = false;
    options.seed = seed;
    driver_ = std::make_unique<HeadlessDriver>(registry_, options);
    driver_->Clock().Set(now);
    const nlohmann::json scene = {
        {"objects",
         {{{"template", "Leaderboard"}, {"persistent", true}, {"layer", 50}},
          {{"name", "GoldManager"},
           {"persistent", true},
           {"components", {{{"type", "GoldManager"}}}}}}}};
    ASSERT_TRUE(driver_->GetEngine().LoadSceneDocument(scene, "leaderboard-test.json"));
    driver_->StepFrames(1);
    ASSERT_NE(Follower::instance.Get(), nullptr);
  }

  // The Follower fields as the template sets them.
  static nlohmann::json TemplateFollower() {
    std::ifstream in(std::string(FENOMEN_ASSETS_DIR) + "/templates/Leaderboard.json");
    const nlohmann::json root = nlohmann::json::parse(in);
    return root.at("components").at(0);
  }

  Follower& Board() { return *Follower::instance; }
  PrefStore& Store() { return driver_->Store(); }
  HeadlessDriver& Driver() { return *driver_; }
  ViewObject& At(std::string_view path) { return ObjectAt(*driver_, path); }
  std::string TextAt(std::string_view path) { return test::TextAt(*driver_, path); }

  std::unique_ptr<TempDir> dir_;
  Registry registry_;
  std::unique_ptr<HeadlessDriver> driver_;
};

}  // namespace fenomen::test
