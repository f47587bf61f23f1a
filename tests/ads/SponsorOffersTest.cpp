/*
 * Plays the sponsor offers, the beggar's panel, the badge button and the live stream's banner
 * through clicks on the scene's own objects, and checks the gold, the saved deal and the ad on
 * screen. Where a video is involved, the test either closes it early or watches it to the end, and
 * only the second may pay. Each test has a game of its own, but the rows within a test share it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ads/AdController.h"
#include "ads/AdsGame.h"
#include "ads/ButtonAd.h"
#include "ads/SponsorDeals.h"
#include "followers/Follower.h"
#include "platform/core/Button.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {
namespace {

constexpr const char* kPanels = "/Canvas/Panels/";

// Both ad timers are zero, given as text, so a test can ask for one ad soon after another.
nlohmann::json Unpaced() {
  return {{"remoteVariables", {{"interstitialTimer", "0"}, {"rvInterstitialTimer", "0"}}}};
}

class SponsorOffersTest : public ::testing::Test {
 protected:
  SponsorOffersTest() : game_(Unpaced()) {}

  // An object that does not exist counts as not shown, and so does one whose parent is off. A
  // check that something is hidden therefore means more after the same path has been seen shown.
  bool Shown(const std::string& path) {
    ViewObject* o = game_.Driver().Find(path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  // The result tells only whether the click landed. The frame after it lets the click take effect
  // before the caller looks.
  bool Click(const std::string& path) {
    const bool clicked = game_.Driver().Click(path).Clicked();
    game_.Driver().StepFrames(1);
    return clicked;
  }
  int Gold() { return keys::Gold.Get(game_.Store()); }
  // A level, with the fame ranking it opens on a first arrival closed.
  void Open(int level) {
    game_.OpenLevel(level);
    if (Follower* board = Follower::instance.Get()) board->HidePanel();
  }

  test::AdsGame game_;
};

struct Deal {
  int level;
  const char* offer;  // under SponsorshipHolder
  const char* clip;   // the clip holder
  const IntKey* key;
  const char* button;
  // Both the value saved under the key and the number of the clip variant that plays.
  int stored;
  int gold;
};

TEST_F(SponsorOffersTest, EachDealStoresItsNumberPaysAndPlaysItsVariantOfTheClip) {
  const Deal deals[] = {
      {24, "ShampooSponsor", "SponsorShampooClip/ShampooClip", &keys::SponsorShampoo, "Left", 1,
       100},
      {24, "ShampooSponsor", "SponsorShampooClip/ShampooClip", &keys::SponsorShampoo, "Mid", 2,
       100},
      {24, "ShampooSponsor", "SponsorShampooClip/ShampooClip", &keys::SponsorShampoo, "Video", 3,
       200},
      {26, "CreamSponsor", "SponsorCreamClip/CreamClip", &keys::SponsorCream, "Left", 1, 100},
      {26, "CreamSponsor", "SponsorCreamClip/CreamClip", &keys::SponsorCream, "Mid", 2, 100},
      {26, "CreamSponsor", "SponsorCreamClip/CreamClip", &keys::SponsorCream, "Video", 3, 200},
  };
  // The rows share one store, so the gold is read afresh for each. The key still holds the
  // previous row's deal when the same level opens again, and the offer must open all the same.
  for (const Deal& d : deals) {
    SCOPED_TRACE(std::string(d.offer) + " " + d.button);
    Open(d.level);
    const std::string offer = std::string(kPanels) + "SponsorshipHolder/" + d.offer;
    const std::string clip = std::string(kPanels) + d.clip;
    ASSERT_TRUE(Shown(offer)) << "the level opens its sponsor at the start";
    const int gold = Gold();
    const std::string deal = offer + "/Card/Deals/" + d.button;
    // Made a std::string because comparing two char pointers would compare addresses, not text.
    if (std::string(d.button) == "Video") {
      // A video closed early pays nothing and leaves the offer open.
      ASSERT_TRUE(Click(deal));
      ASSERT_EQ(game_.Screen().card, AdScreen::Card::Rewarded);
      // Closing early takes two presses, the second to confirm it.
      game_.PressClose();
      game_.Press("CloseAnyway");
      EXPECT_EQ(Gold(), gold);
      EXPECT_TRUE(Shown(offer));
      EXPECT_FALSE(Shown(clip));
      ASSERT_TRUE(Click(deal));
      game_.WatchToTheEnd();
    } else {
      ASSERT_TRUE(Click(deal));
      EXPECT_EQ(game_.Screen().card, AdScreen::Card::None) << "a free deal needs no video";
    }
    EXPECT_EQ(d.key->Get(game_.Store()), d.stored);
    EXPECT_EQ(Gold(), gold + d.gold);
    EXPECT_EQ(game_.GetEngine().FindWithTag("GoldText")->Get<Text>()->text,
              std::to_string(gold + d.gold))
        << "the deal shows its gold";
    EXPECT_FALSE(Shown(offer));
    ASSERT_TRUE(Shown(clip));
    for (int variant = 1; variant <= 3; ++variant) {
      EXPECT_EQ(Shown(clip + "/Variant" + std::to_string(variant)), variant == d.stored) << variant;
    }
    ASSERT_TRUE(Click(clip + "/Done"));
    EXPECT_FALSE(Shown(clip));
  }
}

TEST_F(SponsorOffersTest, TheClipShowsTheLastDealEachTimeItOpensAndKeepsItForAnyOtherValue) {
  game_.OpenLevel(24);
  const std::string clip = std::string(kPanels) + "SponsorShampooClip/ShampooClip";
  ViewObject* object = game_.Driver().Find(clip);
  // The order of the openings matters, since an unknown value keeps what the opening before it
  // showed. The variants run none, 2, 1, 3, then 7 keeps 3, and the final 0 keeps 3 as well,
  // though the same 0 showed none at the start.
  struct Opening {
    int stored;
    int shown;  // the variant on screen, 0 for none
  };
  // No deal yet shows none; an unknown value changes nothing.
  for (const Opening o :
       {Opening{0, 0}, Opening{2, 2}, Opening{1, 1}, Opening{3, 3}, Opening{7, 3}, Opening{0, 3}}) {
    // The key changes while the clip is off; turning the clip on is what makes it pick a variant.
    keys::SponsorShampoo.Set(game_.Store(), o.stored);
    object->SetActive(true);
    for (int variant = 1; variant <= 3; ++variant) {
      EXPECT_EQ(Shown(clip + "/Variant" + std::to_string(variant)), variant == o.shown)
          << o.stored << " " << variant;
    }
    object->SetActive(false);
  }
}

TEST_F(SponsorOffersTest, TheBeggarAsksForAnInterstitialAsItClosesWithEitherButton) {
  for (const char* button : {"Card/Later", "Card/Close"}) {
    Open(54);
    const std::string panel = std::string(kPanels) + "BeggerMan/BeggerManPanel";
    game_.Driver().Find(panel)->SetActive(true);
    game_.Driver().StepFrames(1);
    ASSERT_TRUE(Click(panel + "/" + button)) << button;
    EXPECT_FALSE(Shown(panel));
    // Click has stepped one frame already; the interstitial is expected after this second one.
    game_.Driver().StepFrames(1);
    EXPECT_EQ(game_.Screen().card, AdScreen::Card::Interstitial) << button;
    // The interstitial cannot be closed at once. It has to be gone before the second button's
    // round starts.
    game_.Driver().StepUntil([&] { return game_.Screen().canClose; }, 5);
    game_.PressClose();
  }
}

TEST_F(SponsorOffersTest, TheBadgeButtonForgetsItsOwnCallsAndAsksForTheHouseVideo) {
  game_.OpenLevel(12);
  ViewObject* badge = game_.GetEngine().CreateObject("Badge");
  badge->size = {200, 200};
  auto* button = badge->Add<Button>();
  // If this call survived, the click would hide the badge, which is checked below.
  button->onClick.push_back(Call{Ref<ViewObject>(*badge), "SetActive", OpArg(0)});
  int listened = 0;
  button->AddListener([&listened] { ++listened; });
  // Added after both calls, so that they are there to be dropped, and given a frame before the
  // click.
  badge->Add<ButtonAd>();
  game_.Driver().StepFrames(1);
  // The id is static and could hold a value from earlier, so it is zeroed to show that the 6 came
  // from this click.
  AdController::idNew = 0;
  ASSERT_TRUE(Click("/Badge"));
  EXPECT_TRUE(badge->ActiveSelf()) << "the scene's own call is gone";
  EXPECT_EQ(listened, 0) << "and so is the code's";
  EXPECT_EQ(AdController::idNew, 6);
  EXPECT_EQ(game_.Screen().card, AdScreen::Card::Rewarded);
  game_.Events().Clear();
  game_.WatchToTheEnd();
  EXPECT_EQ(game_.Count("AppAnalytics", "LogEvent"), 1) << "the house's reward (6) ran";
}

TEST_F(SponsorOffersTest, ALiveStreamHidesTheBannerTillItsResultAndALevelClearsTheCounterFlag) {
  keys::PanelNew.Set(game_.Store(), 1);
  game_.OpenLevel(12);
  EXPECT_EQ(keys::PanelNew.Get(game_.Store()), 0);
  EXPECT_TRUE(game_.Screen().bannerShown);

  game_.OpenLevel(27);
  game_.Driver().StepFrames(2);
  EXPECT_FALSE(game_.Screen().bannerShown) << "the stream's buttons sit where the banner would";
  // The result is switched on by hand, which saves playing the stream to its end.
  game_.Driver().Find("/LiveStream/Results/LoseGirl")->SetActive(true);
  game_.Driver().StepFrames(2);
  EXPECT_TRUE(game_.Screen().bannerShown);
}

}  // namespace
}  // namespace fenomen
