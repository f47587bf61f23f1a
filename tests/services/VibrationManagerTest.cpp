/*
 * Checks when the vibration manager sends pulses, read back as counts from the headless driver's
 * haptics.
 */
#include <gtest/gtest.h>

#include "services/ServiceScenes.h"

namespace fenomen {
namespace {

class VibrationManagerTest : public test::ServiceScenes {
 protected:
  LogHaptics& Pulses() { return Driver().Haptics(); }
};

TEST_F(VibrationManagerTest, PulsesOnlyWhileVibrationIsOn) {
  for (const int off : {0, 1}) {
    SCOPED_TRACE(off);
    // The second round expects no pulses at all, so it needs a driver that doesn't carry the first
    // round's counts. The switch is written before Begin(), so the manager starts with it.
    NewDriver();
    Store().SetInt("Music", 1);
    Store().SetInt("GameVibration", off);
    Begin();
    VibrationManager::instance->VibrateChoices();
    VibrationManager::instance->VibrateGolds();
    VibrationManager::instance->VibrateGolds();
    EXPECT_EQ(Pulses().Count(HapticPulse::Rigid), off == 0 ? 1 : 0);
    EXPECT_EQ(Pulses().Count(HapticPulse::Medium), off == 0 ? 2 : 0);
  }
}

TEST_F(VibrationManagerTest, VibrateAndPopSoundPopsAndPulsesEachTimeItIsShown) {
  Begin();
  ViewObject& reward = At("/Reward");
  reward.SetActive(true);
  // Hidden in between, so that the second SetActive(true) is a real change and counts as a new
  // showing.
  reward.SetActive(false);
  reward.SetActive(true);
  EXPECT_EQ(Effects(), (std::vector<std::string>{"pop", "pop"}));
  EXPECT_EQ(Pulses().Count(HapticPulse::Rigid), 2);
}

}  // namespace
}  // namespace fenomen
