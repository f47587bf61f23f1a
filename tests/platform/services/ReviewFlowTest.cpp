/*
 * Checks that a review request and a review launch report back on a later frame, first with a
 * service that records calls and takes a scripted error, then with the desktop one that opens a
 * rating dialog. A request yields an info value that the launch needs, so the launch is nested in
 * the request's completion. In the dialog tests that completion opens the dialog, and the launch
 * stays pending until the dialog ends by a tap, the back key or destruction. Frames are stepped by
 * hand, which lets the assertions tell a pending completion from one that has run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Input.h"
#include "platform/core/ViewObject.h"
#include "platform/services/DialogReview.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/RecordingReview.h"
#include "support/RealGame.h"

namespace fenomen {
namespace {

using ::testing::ElementsAre;

TEST(ReviewFlowTest, CompletionsRunOnALaterFrameNeverInsideTheCall) {
  test::RealGame game;
  HeadlessDriver& driver = game.Driver();
  ASSERT_TRUE(driver.Start(0));
  RecordingReview& review = driver.Review();
  std::vector<std::string> journal;
  review.RequestReviewFlow([&](const ReviewRequestResult& r) {
    journal.push_back(r.ok ? "granted" : "refused");
    // Started from inside a completion: waits for the frame after.
    review.LaunchReviewFlow(r.info, [&] { journal.push_back("launched"); });
  });
  EXPECT_TRUE(journal.empty());
  driver.StepFrames(1);
  EXPECT_THAT(journal, ElementsAre("granted"));
  driver.StepFrames(1);
  EXPECT_THAT(journal, ElementsAre("granted", "launched"));
  EXPECT_EQ(review.requests, 1);
  EXPECT_EQ(review.launches, 1);

  review.requestError = "quota";
  review.RequestReviewFlow([&](const ReviewRequestResult& r) { journal.push_back(r.error); });
  driver.StepFrames(1);
  EXPECT_EQ(journal.back(), "quota");
}

struct DialogCase {
  const char* name;
  const char* button;  // null: the back key
  const char* logged;
  friend void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }
};

// The real game's splash with the desktop review flow plugged in.
class RatingDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver_.Start(0));
    driver_.StepFrames(1);
    driver_.GetEngine().Services().SetReview(&review_);
  }
  // review_ is declared after game_ and so destroyed before it; the services have to drop their
  // pointer while both still exist.
  void TearDown() override { driver_.GetEngine().Services().SetReview(nullptr); }

  // Requests and launches the flow as the game does; true once launched.
  void Launch() {
    // The single frame runs the request's completion, which starts the launch; the launch's own
    // completion needs a further frame. ASSERT_TRUE leaves just the lambda, so a refused request
    // shows up as a launch that did not happen.
    review_.RequestReviewFlow([this](const ReviewRequestResult& r) {
      ASSERT_TRUE(r.ok);
      review_.LaunchReviewFlow(r.info, [this] { ++launchesDone_; });
    });
    driver_.StepFrames(1);
  }

  // Declaration order matters: driver_ and review_ are initialised from the members above them.
  test::RealGame game_;
  HeadlessDriver& driver_ = game_.Driver();
  DialogReview review_{driver_.GetEngine()};
  int launchesDone_ = 0;
};

class RatingDialogTapTest : public RatingDialogTest,
                            public ::testing::WithParamInterface<DialogCase> {};

TEST_P(RatingDialogTapTest, TheLaunchOpensTheDialogAndATapClosesItAndCompletesTheLaunch) {
  const DialogCase& c = GetParam();
  Launch();
  ViewObject* dialog = review_.OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsPersistent()) << "a scene load does not take it away";
  EXPECT_EQ(dialog->layer, DialogReview::kLayer);
  driver_.StepFrames(2);
  ASSERT_NE(review_.OpenDialog(), nullptr) << "it waits for the player";
  EXPECT_EQ(launchesDone_, 0);

  // A null button has to be sorted out before the concatenation, since adding a null pointer to a
  // std::string is undefined. "Stars/Star4" becomes /RatingDialog/Card/Stars/Star4.
  const ClickResult tap = c.button != nullptr
                              ? driver_.Click(std::string("/RatingDialog/Card/") + c.button)
                              : driver_.PressBack();
  ASSERT_TRUE(tap.Clicked());
  EXPECT_EQ(launchesDone_, 0) << "the completion waits for the frame";
  driver_.StepFrames(1);
  EXPECT_EQ(review_.OpenDialog(), nullptr);
  EXPECT_EQ(driver_.Find("/RatingDialog"), nullptr);
  EXPECT_EQ(launchesDone_, 1);
  EXPECT_TRUE(driver_.LogContains(c.logged));
}

INSTANTIATE_TEST_SUITE_P(
    Taps, RatingDialogTapTest,
    ::testing::Values(DialogCase{"OneStar", "Stars/Star1", "review: the player gave 1 star"},
                      DialogCase{"FourStars", "Stars/Star4", "review: the player gave 4 stars"},
                      DialogCase{"FiveStars", "Stars/Star5", "review: the player gave 5 stars"},
                      DialogCase{"NotNow", "NotNow", "review: the player chose \"Not now\""},
                      DialogCase{"BackKey", nullptr, "review: the player chose \"Not now\""}),
    [](const auto& info) { return info.param.name; });

TEST_F(RatingDialogTest, OneDialogAtATimeAndAnyEndOfItCompletesTheLaunch) {
  Launch();
  ViewObject* dialog = review_.OpenDialog();
  ASSERT_NE(dialog, nullptr);
  Launch();  // a second launch while it is open completes without a second dialog
  driver_.StepFrames(1);
  // This one belongs to the second launch: the frame inside Launch() granted its request, and the
  // frame above ran its completion. The first launch is still waiting on the dialog.
  EXPECT_EQ(launchesDone_, 1);
  EXPECT_EQ(review_.OpenDialog(), dialog);
  // Taken away by other means, it counts as "Not now".
  driver_.GetEngine().Destroy(*dialog);
  driver_.StepFrames(2);
  EXPECT_EQ(launchesDone_, 2);
  EXPECT_TRUE(driver_.LogContains("review: the player chose \"Not now\""));
}

}  // namespace
}  // namespace fenomen
