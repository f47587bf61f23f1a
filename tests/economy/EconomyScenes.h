#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "economy/GoldManager.h"
#include "game/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "support/SceneQueries.h"
#include "support/TestGame.h"

namespace fenomen::test {

// The game's registry over the economy fixtures: 0 "Wallet" (a wallet and a
// "GoldText"), 1 "CustomWallet" (a wallet forcing 777), 2 "LevelEnd" (the
// wallet and, all inactive, a level-end card, an indicator counter, a plain
// counter and a coin burst with a pool of 6).
class EconomyScenes : public ::testing::Test {
 public:
  static constexpr int kWallet = 0;
  static constexpr int kCustomWallet = 1;
  static constexpr int kLevelEnd = 2;

 protected:
  EconomyScenes() : game_(Options()) {}
  static TestGameOptions Options() {
    TestGameOptions options;
    options.assetsDir = TestGame::Fixture("economy");
    return options;
  }

  // Builds scene `index` and runs its first frame, so the wallet has started.
  void Begin(int index) {
    ASSERT_TRUE(Driver().Start(index));
    Driver().StepFrames(1);
    ASSERT_NE(GoldManager::instance.Get(), nullptr);
  }

  GoldManager& Wallet() { return *GoldManager::instance; }
  PrefStore& Store() { return game_.Store(); }
  HeadlessDriver& Driver() { return game_.Driver(); }
  ViewObject& At(std::string_view path) { return ObjectAt(Driver(), path); }
  std::string TextAt(std::string_view path) { return test::TextAt(Driver(), path); }

  TestGame game_;
};

}  // namespace fenomen::test
