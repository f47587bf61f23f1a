#pragma once

#include <string>
#include <vector>

#include "ads/AdMediationSettings.h"
#include "ads/IZavoAdProvider.h"
#include "ads/IZavoSdk.h"
#include "ads/IZavoSettingsProvider.h"
#include "ads/PrivacyLinks.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/services/AdMediation.h"

namespace fenomen {

class Registry;

// The game's one gateway to advertising, kept for the whole run. It drives
// the mediation service (interstitials, rewarded videos, the banner), asks
// the consent module before it loads anything, paces shows on game time
// with the remote values, silences the game while an ad is on screen and
// freezes it under a rewarded video, reports every load and show, and hands
// an earned reward to AdNumber. The rest of the game uses ShowInter(),
// ShowRewardedVideo() after setting idNew, ShowBanner() and HideBanner().
class AdController : public Behaviour,
                     public IZavoSdk,
                     public IZavoSettingsProvider,
                     public IZavoAdProvider {
 public:
  static void Bind(Registry& registry);

  static inline Ref<AdController> Instance;
  // The placement of the rewarded video being asked for, written by the
  // screen that offers it just before ShowRewardedVideo().
  static inline int idNew = 0;
  static inline AdMediationSettings _settings;
  // Real seconds the game may stay silent or frozen for an ad that is no
  // longer on screen before the controller gives up waiting and restores it.
  static constexpr double kSilentSeconds = 5;

  // Scene settings: noAds grants reward `id` without any ad and the level
  // flow asks for no interstitials.
  bool noAds = false;
  int id = 0;
  Color colorBanner{1, 1, 1, 1};

  std::vector<PrivacyLink> _privacyLinks;
  double lastInterstitialShowTime = 0;    // game seconds
  double lastRvInterstitialShowTime = 0;  // game seconds

  // What this run saw, for autoplay's summary.
  int interstitialsShown = 0;
  int rewardedShown = 0;
  int rewardsGranted = 0;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // --- the game's calls ---
  void ShowInter();
  void ShowRewardedVideo();
  void ShowBanner();
  void HideBanner();
  // Restores the game, then runs the reward of placement `number` (1 to 28;
  // any other number grants nothing).
  void AdNumber(int number);
  void MuteSoundsAndStopEvents();
  void OpenMusicAndConEvetns();

  // --- the publisher's module ---
  int Priority() const override { return 1; }
  bool IsInitialized() const override;
  void OnPreInitialize(const ZavoCoreContext&) override {}
  void OnInitialize(const ZavoCoreContext& context) override;
  void OnPostInitialize(const ZavoCoreContext&) override {}
  IZavoSettingsInfo& GetSettings() override { return _settings; }
  void ApplySettings(const IZavoSettingsInfo& settings) override;
  std::vector<std::string> GetPrivacyLinks() const override;
  void LoadAds(ZavoAdTypeFlag mask) override;
  void ShowAd(ZavoAdType kind, const std::string& placement) override;
  void HideAd(ZavoAdType kind, const std::string& placement) override;
  bool IsAdReady(ZavoAdType kind) const override;

  static const std::string& InterstitialAdUnit() { return _settings.interstitialAdUnitIdAndroid; }
  static const std::string& RewardedAdUnit() { return _settings.rewardedAdUnitIdAndroid; }
  static const std::string& BannerAdUnit() { return _settings.bannerAdUnitIdAndroid; }
  static const std::string& CrossPromoAdUnit() { return _settings.crossPromoAdUnitIdAndroid; }

  // Whether a game frozen by a rewarded video is waiting for it to end.
  bool Frozen() const { return frozen_; }

 private:
  // The mediation notifications, in the order of its listener.
  void OnMediationInitialized(const MediationConfiguration& configuration);
  void OnAdLoaded(const std::string& unit, const AdInfo& info);
  void OnAdLoadFail(const std::string& unit, int errorCode);
  void OnAdDisplayed(const std::string& unit, const AdInfo& info);
  void OnAdDisplayFailed(const std::string& unit, int errorCode, const AdInfo& info);
  void OnAdHiddenEvent(const std::string& unit, const AdInfo& info);
  void Rewarded_OnAdReceivedRewardEvent(const std::string& unit, const AdReward& reward,
                                        const AdInfo& info);

  bool ConsentGateShut() const;
  void SetMusicKey(int value);
  void SilenceChannels();
  void RestoreChannels();
  AdMediation& Mediation() const;

  bool claimed_ = false;
  bool frozen_ = false;
  double silentSeconds_ = 0;
  // A rewarded video is on screen and has not paid yet: the one reward
  // notification it may bring.
  bool rewardedOnScreen_ = false;
  bool rewardOwed_ = false;
  bool interstitialOnScreen_ = false;
  // Loads asked for before the service started (the load masks, or-ed):
  // made once it has, so the remote switches and the consent gate apply.
  int pendingLoads_ = 0;
  std::string interstitialToken_;
};

}  // namespace fenomen
