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
#include "support/TempDir.h"

namespace fenomen::test {

// The game's real registry over the level fixtures: a 60-scene list (0 the
// splash, 1-56 levels, 57 the loop scene, 58 "BurgerIntro", 59
// "TutorialHouse"), every level built from one small level file. One fixed
// step per frame, so step counts are frame counts.
class LevelScenes : public ::testing::Test {
 protected:
  static constexpr int kSceneCount = 60;
  static constexpr int kLoopScene = kSceneCount - 3;

  LevelScenes() {
    RegisterGameTypes(registry_);
    HeadlessOptions options;
    options.assetsDir = std::filesystem::path(FENOMEN_FIXTURES_DIR) / "level";
    options.dataDir = dir_.Path();
    options.frameSeconds = Time::kFixedStep;
    options.logToFile = false;
    driver_ = std::make_unique<HeadlessDriver>(registry_, options);
    // Each fixture level opens the panel of the real level table's row of
    // its index, as the game's scene hook tells the real levels.
    GetEngine().Loader().SetSceneHook([table = LevelContent::Load(FENOMEN_ASSETS_DIR)](
                                          const SceneEntry& entry, nlohmann::json& document) {
      if (!entry.params.is_object() || !entry.params.contains("level")) return;
      if (const LevelContent::Row* row = table.Find(entry.index)) {
        LevelSceneHook::TellManager(entry, *row, document);
      }
    });
    // The panel's switches live for the whole process; every test starts
    // from a normal run.
    CustomUI::isCustom = false;
    CustomUI::devMode = false;
  }
  ~LevelScenes() override {
    CustomUI::isCustom = false;
    CustomUI::devMode = false;
  }

  Engine& GetEngine() { return driver_->GetEngine(); }
  PrefStore& Store() { return driver_->Store(); }
  HeadlessDriver& Driver() { return *driver_; }

  // Builds scene `index` directly and runs its first frame (its Start).
  void Begin(int index) {
    ASSERT_TRUE(driver_->Start(index));
    driver_->StepFrames(1);
  }
  // Loads scene `index` the way the game does and runs the new scene's first
  // frame.
  void Go(int index) {
    GetEngine().LoadScene(index);
    driver_->StepFrames(2);
    ASSERT_EQ(GetEngine().ActiveSceneIndex(), index);
  }
  // Steps until another scene is active; its Start has not run yet then.
  bool StepUntilSceneChanges(double maxSeconds) {
    const int from = GetEngine().ActiveSceneIndex();
    const auto* before = FenomenManager::instance.Get();
    return driver_->StepUntil(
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
    ViewObject* target = driver_->Find(path);
    return target != nullptr && GetEngine().CallOperation(*target, op);
  }
  bool Shown(std::string_view path) {
    ViewObject* object = driver_->Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr && object->ActiveSelf();
  }
  std::string TextAt(std::string_view path) { return test::TextAt(*driver_, path); }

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

  TempDir dir_;
  Registry registry_;
  std::unique_ptr<HeadlessDriver> driver_;
};

}  // namespace fenomen::test
