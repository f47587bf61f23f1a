#include <gtest/gtest.h>

#include <memory>

#include "app/AutoPlayer.h"
#include "economy/GoldTween.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "support/RealGame.h"

namespace fenomen {
namespace {

// The real game from a fresh store: the splash seeds 100 and the first level
// pays 50, whichever way it is answered.
class GoldFirstLevelTest : public ::testing::TestWithParam<double> {
 protected:
  test::RealGame game_;
  HeadlessDriver* driver_ = &game_.Driver();
};

TEST_P(GoldFirstLevelTest, FirstLevelLeaves150Gold) {
  ASSERT_TRUE(driver_->Start(0));
  AutoplayOptions options;
  options.levels = 1;
  options.rightRate = GetParam();
  const AutoplaySummary s = AutoPlayer(*driver_, options).Run();
  ASSERT_FALSE(s.stuck) << s.stuckReason;
  EXPECT_EQ(s.levelsAnswered, 1);
  EXPECT_EQ(driver_->Store().GetInt("Gold"), 150);
}

// The level screen's own gold card, from either button: it appears once the
// answer is in, counts 100 then 150, and after the right answer its coins
// land on the card.
class GoldLevelCardTest : public GoldFirstLevelTest {};

TEST_P(GoldLevelCardTest, CardCountsTheAwardAfterEitherButton) {
  ASSERT_TRUE(driver_->Start(0));
  driver_->StepFrames(1);
  driver_->GetEngine().LoadScene(8);
  driver_->StepFrames(2);
  ViewObject* button = driver_->GetEngine().FindWithTag(GetParam() > 0 ? "Right" : "Left");
  ASSERT_NE(button, nullptr);
  ViewObject* card = driver_->Find("/Canvas/GoldCard");
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->ActiveSelf());
  ASSERT_EQ(driver_->Click(button->Path()).outcome, ClickOutcome::Clicked);
  driver_->StepSeconds(1.0);
  ASSERT_TRUE(card->ActiveSelf());
  EXPECT_EQ(driver_->Store().GetInt("Gold"), 150);
  EXPECT_EQ(card->Find("Body/Counter")->Get<Text>()->text, "100");
  EXPECT_EQ(card->Find("Body/Golds")->ActiveSelf(), driver_->Store().GetInt("Answer") != 2);
  driver_->StepSeconds(2.0);
  EXPECT_EQ(card->Find("Body/Counter")->Get<Text>()->text, "150");
  // The coins fly with the award only: a wrong answer shows none.
  ViewObject* burstObject = card->Find("Body/Golds/CoinBurst");
  ASSERT_NE(burstObject, nullptr);
  const GoldTween* burst = burstObject->Get<GoldTween>();
  const bool right = driver_->Store().GetInt("Answer") == 1;
  EXPECT_EQ(burst->Coins, right ? burst->maxCoins : 0);
  EXPECT_EQ(burstObject->ActiveInHierarchy(), right);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GoldLevelCardTest, ::testing::Values(1.0, 0.0),
                         [](const auto& info) { return info.param > 0 ? "Right" : "Left"; });

INSTANTIATE_TEST_SUITE_P(Answers, GoldFirstLevelTest, ::testing::Values(1.0, 0.0),
                         [](const auto& info) { return info.param > 0 ? "Right" : "Wrong"; });

}  // namespace
}  // namespace fenomen
