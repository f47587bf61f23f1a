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
#include "support/TestGame.h"

namespace fenomen::test {

// The game's real persistent leaderboard (the "Leaderboard" template, as the
// splash holds it) with a gold wallet, on a save that survives relaunches.
class LeaderboardScene : public ::testing::Test {
 protected:
  // Forgets the save: the next launch is a first one.
  void FreshSave() { game_.FreshSave(); }

  // A new process on the same save: a fresh engine, the clock at `now`.
  void Launch(std::uint64_t seed = 1, LocalDateTime now = {}) {
    game_.Relaunch(seed);
    Driver().Clock().Set(now);
    const nlohmann::json scene = {
        {"objects",
         {{{"template", "Leaderboard"}, {"persistent", true}, {"layer", 50}},
          {{"name", "GoldManager"},
           {"persistent", true},
           {"components", {{{"type", "GoldManager"}}}}}}}};
    ASSERT_TRUE(Driver().GetEngine().LoadSceneDocument(scene, "leaderboard-test.json"));
    Driver().StepFrames(1);
    ASSERT_NE(Follower::instance.Get(), nullptr);
  }

  // The Follower fields as the template sets them.
  static nlohmann::json TemplateFollower() {
    std::ifstream in(std::string(FENOMEN_ASSETS_DIR) + "/templates/Leaderboard.json");
    const nlohmann::json root = nlohmann::json::parse(in);
    return root.at("components").at(0);
  }

  Follower& Board() { return *Follower::instance; }
  PrefStore& Store() { return game_.Store(); }
  HeadlessDriver& Driver() { return game_.Driver(); }
  ViewObject& At(std::string_view path) { return ObjectAt(Driver(), path); }
  std::string TextAt(std::string_view path) { return test::TextAt(Driver(), path); }

  TestGame game_;
};

}  // namespace fenomen::test
