/*
 * Checks that the game asks for a store review at most once, ever. "Review.Request" waits three
 * seconds and then does what "Review.Req" does at once: look for the stored "StarShow" key, and if
 * it is missing, set it, send the request and launch the review when the request succeeds. A
 * recording review flow counts requests and launches, so each test steps time and reads both. The
 * last test takes the same path through the real game's settings panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Input.h"
#include "platform/core/PrefStore.h"
#include "platform/core/SilentAudio.h"
#include "platform/services/RecordingReview.h"
#include "services/ServiceScenes.h"
#include "support/RealGame.h"

namespace fenomen {
namespace {

class ReviewTest : public test::ServiceScenes {
 protected:
  static constexpr int kReview = 3;

  void Open() {
    ASSERT_TRUE(Driver().Start(kReview));
    Driver().StepFrames(1);
  }
  RecordingReview& Flow() { return Driver().Review(); }
  void Call(const char* path, const char* op) {
    ASSERT_TRUE(Driver().GetEngine().CallOperation(At(path), op));
  }
};

TEST_F(ReviewTest, TwoRequestsWithinThreeSecondsStartOneReview) {
  Open();
  ASSERT_TRUE(Driver().Click("/Rate").Clicked());
  Driver().StepSeconds(1.5);
  ASSERT_TRUE(Driver().Click("/Rate").Clicked());
  EXPECT_EQ(Count(Effects(), "pop"), 2) << "each tap pops";
  // The time is now 2.9 s after the first tap, and the next step takes it to 3.1 s. The second tap
  // came at 1.5 s, so its own wait ends at 4.5 s, inside the last step.
  Driver().StepSeconds(1.4);
  EXPECT_EQ(Flow().requests, 0) << "nothing before 3 s";
  EXPECT_FALSE(Store().HasKey("StarShow"));
  Driver().StepSeconds(0.2);
  EXPECT_EQ(Flow().requests, 1);
  EXPECT_EQ(Store().GetInt("StarShow", -1), 1);
  Driver().StepSeconds(2);  // the second Req finds "StarShow"
  EXPECT_EQ(Flow().requests, 1);
  EXPECT_EQ(Flow().launches, 1);
}

TEST_F(ReviewTest, AFailedRequestEndsTheRoutineWithoutALaunchAndIsNotRetried) {
  Open();
  Flow().requestError = "no store on this device";
  Call("/Rate", "Review.Request");
  Driver().StepSeconds(4);
  EXPECT_EQ(Flow().requests, 1);
  EXPECT_EQ(Flow().launches, 0);
  // The key marks that the request was made, not that it worked, so a failure uses up the one
  // chance.
  EXPECT_EQ(Store().GetInt("StarShow", -1), 1);

  Flow().requestError.clear();
  NewDriver();  // even in a later run
  Open();
  Call("/Rate", "Review.Request");
  Driver().StepSeconds(4);
  // The new driver has a flow of its own that counts from 0; what stops the request is the key
  // kept in the store.
  EXPECT_EQ(Flow().requests, 0);
}

TEST_F(ReviewTest, AHiddenReviewLeavesTheOneRequestForLater) {
  Open();
  // The refusal has to come before the key is written. Otherwise a call on an inactive object
  // would use up the only request and the one below would do nothing.
  Call("/Hidden", "Review.Req");
  EXPECT_FALSE(Store().HasKey("StarShow"));
  EXPECT_TRUE(Driver().LogContains("Review: /Hidden is not active"));
  Call("/Rate", "Review.Req");
  Driver().StepSeconds(0.5);
  EXPECT_EQ(Flow().requests, 1);
  EXPECT_EQ(Flow().launches, 1);
}

TEST_F(ReviewTest, ASceneLoadWhileTheRequestIsOutEndsTheRoutineSafely) {
  Open();
  Call("/Rate", "Review.Req");
  // The request goes out within the call itself, with no frame stepped, while its completion comes
  // later. That gap is where the scene is replaced.
  ASSERT_EQ(Flow().requests, 1);
  ASSERT_TRUE(Driver().GetEngine().LoadSceneNow(kSound));
  Driver().StepSeconds(1);  // the request completes after its routine is gone
  EXPECT_EQ(Driver().GetEngine().ActiveSceneIndex(), kSound);
  EXPECT_EQ(Flow().launches, 0);
}

// The real game: a level's settings panel has the button that asks.
TEST(ReviewInGameTest, RateUsInTheSettingsPanelAsksOnceEvenIfThePanelIsClosed) {
  test::RealGame game;
  HeadlessDriver& driver = game.Driver();
  ASSERT_TRUE(driver.Start(0));
  driver.StepFrames(1);
  driver.GetEngine().LoadScene(8);
  driver.StepFrames(2);
  ASSERT_EQ(driver.GetEngine().ActiveSceneIndex(), 8);
  const auto pops = [&] {
    int n = 0;
    for (const auto& clip : driver.Audio().Played(AudioChannel::Effects))
      n += clip == "pop" ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(driver.Click("/Canvas/Settings/Gear").Clicked());
  // Taken after the gear tap, which pops too.
  const int before = pops();
  ASSERT_TRUE(driver.Click("/Canvas/Settings/SettingsPanel/Card/RateUs").Clicked());
  EXPECT_EQ(pops(), before + 1);
  ASSERT_TRUE(driver.Click("/Canvas/Settings/SettingsPanel/Card/Close").Clicked());
  // Longer than the three-second wait, all of it with the panel closed: the wait must not end with
  // the panel that started it.
  driver.StepSeconds(3.5);
  EXPECT_EQ(driver.Review().requests, 1);
  EXPECT_EQ(driver.Review().launches, 1);
  EXPECT_EQ(driver.Store().GetInt("StarShow", -1), 1);
}

}  // namespace
}  // namespace fenomen
