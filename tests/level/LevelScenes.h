#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "followers/Follower.h"
#include "game/GameTypes.h"
#include "level/CustomUI.h"
#include "level/FenomenManager.h"
#include "level/LevelContent.h"
#include "level/LevelSceneHook.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneList.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "support/SceneQueries.h"
#include "support/TestGame.h"

namespace fenomen::test {

// The game's real registry over the level fixtures: a 60-scene list (0 the
// splash, 1-56 levels, 57 the loop scene, 58 "BurgerIntro", 59
// "TutorialHouse"), every level built from one small level file. One fixed
// step per frame, so step counts are frame counts.
class LevelScenes : public ::testing::Test {
 protected:
  static constexpr int kSceneCount = 60;
  static constexpr int kLoopScene = kSceneCount - 3;

  LevelScenes() : game_(Options()) {
    // Each fixture level opens the panel of the real level table's row of
    // its index, as the game's scene hook tells the real levels.
    GetEngine().Loader().SetSceneHook([table = LevelContent::Load(FENOMEN_ASSETS_DIR)](
                                          const SceneEntry& entry, nlohmann::json& document) {
      if (!entry.params.is_object() || !entry.params.contains("level")) return;
      if (const LevelContent::Row* row = table.Find(entry.index)) {
        LevelSceneHook::TellManager(entry, *row, document);
      }
    });
  }
  static TestGameOptions Options() {
    TestGameOptions options;
    options.assetsDir = TestGame::Fixture("level");
    options.frameSeconds = Time::kFixedStep;
    return options;
  }

  Engine& GetEngine() { return game_.GetEngine(); }
  PrefStore& Store() { return game_.Store(); }
  HeadlessDriver& Driver() { return game_.Driver(); }

  // Builds scene `index` directly and runs its first frame (its Start).
  void Begin(int index) {
    ASSERT_TRUE(Driver().Start(index));
    Driver().StepFrames(1);
  }
  // Loads scene `index` the way the game does and runs the new scene's first
  // frame.
  void Go(int index) {
    GetEngine().LoadScene(index);
    Driver().StepFrames(2);
    ASSERT_EQ(GetEngine().ActiveSceneIndex(), index);
  }
  // Steps until another scene is active; its Start has not run yet then.
  bool StepUntilSceneChanges(double maxSeconds) {
    const int from = GetEngine().ActiveSceneIndex();
    const auto* before = FenomenManager::instance.Get();
    return Driver().StepUntil(
        [&] {
          return GetEngine().ActiveSceneIndex() != from ||
                 (before != nullptr && FenomenManager::instance.Get() != before);
        },
        maxSeconds);
  }

  FenomenManager& Manager() {
    FenomenManager* manager = FenomenManager::instance.Get();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }
  bool Op(std::string_view path, std::string_view op) {
    ViewObject* target = Driver().Find(path);
    return target != nullptr && GetEngine().CallOperation(*target, op);
  }
  bool Shown(std::string_view path) {
    ViewObject* object = Driver().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr && object->ActiveSelf();
  }
  std::string TextAt(std::string_view path) { return test::TextAt(Driver(), path); }

  // Stand-ins for the persistent screens that come later: a house root tagged
  // "HouseScroll" (child 0 the house screen, its child 0 the room strip) and a
  // leaderboard root tagged "Leaderboard" (child 0 its panel), both hidden.
  void AddHouseAndLeaderboard() {
    ViewObject* house = GetEngine().CreateObject("HouseStub");
    house->SetTag("HouseScroll");
    house->CreateChild("Screen")->CreateChild("Strip")->localPosition = {500, 0};
    house->Child(0)->SetActive(false);
    GetEngine().MakePersistent(*house);
    ViewObject* board = GetEngine().CreateObject("LeaderboardStub");
    board->SetTag("Leaderboard");
    board->CreateChild("Panel")->SetActive(false);
    board->Add<Follower>();
    GetEngine().MakePersistent(*board);
  }

  TestGame game_;
};

}  // namespace fenomen::test
