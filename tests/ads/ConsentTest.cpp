/*
 * Checks the consent question from the first launch to the stored answer and its effect on ads.
 * The state reported by the mediation service decides whether the screen opens; while it is open,
 * load requests are held back, and closing it releases them. The answer goes into the store, is
 * read again on the next launch, and reaches the mediation service, where it shows as personalised
 * or not on the next ad.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/AdController.h"
#include "ads/AdsGame.h"
#include "ads/ZavoGDPR.h"
#include "platform/core/RecordingWebOpener.h"
#include "platform/services/ConsentScreen.h"
#include "state/Keys.h"

namespace fenomen {
namespace {

using test::AdsGame;

constexpr const char* kCard = "/ConsentScreen/Panel/Card/";

// The screen may not exist at all, which counts as closed.
bool ScreenOpen() {
  const ConsentScreen* screen = ConsentScreen::instance.Get();
  return screen != nullptr && screen->IsOpen();
}

TEST(ConsentTest, TheGateStaysShutUntilTheQuestionIsAnsweredAndItsCloseLoadsEverything) {
  // An interstitial timer of "0" lets both ShowInter calls below put up an ad without waiting.
  AdsGame game{
      {{"consentDialogState", "applies"}, {"remoteVariables", {{"interstitialTimer", "0"}}}}};
  ASSERT_TRUE(ScreenOpen()) << "a first run asks";
  EXPECT_TRUE(ZavoGDPR::CanShowGdpr());
  EXPECT_FALSE(ZavoGDPR::Completed());
  // The start-up loads went out before the service said consent applies;
  // what is asked for while the question is open loads nothing.
  const int before = game.Mediation().LoadsAsked();
  game.Ads().LoadAds(ZavoAdTypeFlag::All);
  game.Ads().LoadAds(ZavoAdTypeFlag::Rewarded);
  EXPECT_EQ(game.Mediation().LoadsAsked(), before);
  // Inactive means that the banner is there but switched off.
  EXPECT_EQ(game.Driver().Click("/AdScreens/Banner").outcome, ClickOutcome::Inactive);

  ASSERT_TRUE(game.Driver().Click(std::string(kCard) + "Accept").Clicked());
  game.Driver().StepFrames(3);
  EXPECT_FALSE(ScreenOpen());
  EXPECT_EQ(game.Mediation().LoadsAsked(), before + 3) << "the close loads all three";
  EXPECT_EQ(keys::ZavoGDPRCompleted.Get(game.Store()), 1);
  EXPECT_EQ(keys::ZavoGDPRAdConsent.Get(game.Store()), 1);
  game.Ads().ShowInter();
  game.Driver().StepFrames(1);
  EXPECT_TRUE(game.Screen().personalised) << "the service was told of the consent";

  // A later launch keeps the answer and does not ask again.
  game.Relaunch();
  game.Driver().RecordAnalytics();
  ASSERT_TRUE(game.Driver().Start(0));
  game.Driver().StepFrames(3);
  EXPECT_FALSE(ScreenOpen());
  EXPECT_TRUE(ZavoGDPR::AdConsentGranted());
  // Until the player asks for it; a decline is kept as well.
  ZavoGDPR::Show();
  ASSERT_TRUE(ScreenOpen());
  ASSERT_TRUE(game.Driver().Click(std::string(kCard) + "Decline").Clicked());
  game.Driver().StepFrames(3);
  // A decline overwrites the earlier 1 with 0, and the next interstitial must follow it within the
  // same run.
  EXPECT_EQ(keys::ZavoGDPRAdConsent.Get(game.Store()), 0);
  EXPECT_FALSE(ZavoGDPR::AdConsentGranted());
  game.Ads().ShowInter();
  game.Driver().StepFrames(1);
  EXPECT_FALSE(game.Screen().personalised);
}

TEST(ConsentTest, WhereConsentDoesNotApplyOrIsUnknownNothingIsAskedAndAdsLoad) {
  // The two states differ only in the last check: "unknown" asks nothing and still loads ads, but
  // does not count as consent.
  for (const char* state : {"doesNotApply", "unknown"}) {
    AdsGame game{{{"consentDialogState", state}}};
    EXPECT_FALSE(ScreenOpen()) << state;
    EXPECT_FALSE(ZavoGDPR::CanShowGdpr()) << state;
    EXPECT_TRUE(game.Ads().IsAdReady(ZavoAdType::Rewarded)) << state;
    EXPECT_EQ(ZavoGDPR::AdConsentGranted(), std::string(state) == "doesNotApply") << state;
  }
}

TEST(ConsentTest, TheScreenLinksToThePolicyAndToEachPartner) {
  AdsGame game{{{"consentDialogState", "applies"}}};
  ASSERT_TRUE(ScreenOpen());
  ASSERT_TRUE(game.Driver().Click(std::string(kCard) + "Policy").Clicked());
  // This opens the partner list inside the screen and no web page, which is why only two addresses
  // are recorded at the end.
  ASSERT_TRUE(game.Driver().Click(std::string(kCard) + "PartnersLink").Clicked());
  game.Driver().StepFrames(1);
  ViewObject* list = game.Driver().Find(std::string(kCard) + "Partners/List");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->ChildCount(), 18);
  // List rows and privacy links share one order, so child 2 must open link 2.
  ASSERT_TRUE(game.GetEngine().GetInput().ClickObject(*list->Child(2)).Clicked());
  game.Driver().StepFrames(1);
  const auto& opened = game.Driver().Web().opened;
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://fenomen.example.com/privacy");
  EXPECT_EQ(opened[1], game.Ads().GetPrivacyLinks()[2]) << "the third partner: ADMOB_NETWORK";
  EXPECT_EQ(game.Ads()._privacyLinks[2].key, "ADMOB_NETWORK");
}

}  // namespace
}  // namespace fenomen
