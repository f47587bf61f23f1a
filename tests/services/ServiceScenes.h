#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/LogHaptics.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/SilentAudio.h"
#include "platform/core/ViewObject.h"
#include "services/SFXManager.h"
#include "services/VibrationManager.h"
#include "support/SceneQueries.h"
#include "support/TestGame.h"

namespace fenomen::test {

// The game's registry over the service fixtures: 0 "Sound" (a sound manager
// with clips "pop", "c1".."c8", "fail", a vibration manager, a settings panel
// whose indicators show everything on, and an inactive VibrateAndPopSound
// object "Reward"), 1 "Later" (second copies of both managers).
class ServiceScenes : public ::testing::Test {
 public:
  static constexpr int kSound = 0;
  static constexpr int kLater = 1;

 protected:
  ServiceScenes() : game_(Options()) {}
  static TestGameOptions Options() {
    TestGameOptions options;
    options.assetsDir = TestGame::Fixture("services");
    return options;
  }

  // A fresh engine over the same data folder, as a restart of the game.
  void NewDriver() { game_.Relaunch(); }

  // Builds scene `index` and runs its first frame.
  void Begin(int index = kSound) {
    ASSERT_TRUE(Driver().Start(index));
    Driver().StepFrames(1);
    ASSERT_NE(SFXManager::instance.Get(), nullptr);
    ASSERT_NE(VibrationManager::instance.Get(), nullptr);
  }

  SFXManager& Sfx() { return *SFXManager::instance; }
  PrefStore& Store() { return game_.Store(); }
  HeadlessDriver& Driver() { return game_.Driver(); }
  SilentAudio& Audio() { return Driver().Audio(); }
  std::vector<std::string> Effects() { return Audio().Played(AudioChannel::Effects); }
  std::vector<std::string> Music() { return Audio().Played(AudioChannel::Music); }
  int Count(const std::vector<std::string>& clips, std::string_view clip) {
    return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
  }
  ViewObject& At(std::string_view path) { return ObjectAt(Driver(), path); }
  bool Shown(std::string_view path) { return At(path).ActiveSelf(); }

  TestGame game_;
};

}  // namespace fenomen::test
