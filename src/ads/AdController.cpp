/*
 * Stands between the game and the ad mediation service: it requests and shows ads, silences or
 * freezes the game while one is up, and grants rewards. OnInitialize installs the listener and
 * starts the service; loads asked for before it is ready are parked in pendingLoads_ and replayed
 * by OnMediationInitialized. ShowAd and LoadAds first consult the remote switches, and LoadAds
 * also the consent gate. The service's notifications then drive the on-screen and reward flags,
 * and Update restores the game if an ad vanishes without a notification.
 */
#include "ads/AdController.h"

#include <fmt/format.h>

#include <optional>
#include <utility>

#include "ads/AdPlacements.h"
#include "ads/RemoteConfig.h"
#include "ads/ZavoCoreContext.h"
#include "ads/ZavoDebug.h"
#include "ads/ZavoGDPR.h"
#include "analytics/AnalyticsSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/services/AttributionTracker.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ZavoAnalytics.h"
#include "services/SFXManager.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

// Sent with load failures, whose notification carries no AdInfo to take a network from.
constexpr const char* kNoNetwork = "no_network";

struct RemoteSwitches {
  bool bannersDisabled = false;
  bool rewardedAdsDisabled = false;
  bool interstitialsDisabled = false;
};

// The three remote switches; nothing when one cannot be read, so the
// asking operation does nothing on this call.
std::optional<RemoteSwitches> ReadSwitches(PlatformServices& services) {
  const auto banners = RemoteConfig::LoadMediationVar<bool>(services, "bannersDisabled");
  const auto rewarded = RemoteConfig::LoadMediationVar<bool>(services, "rewardedAdsDisabled");
  const auto inters = RemoteConfig::LoadMediationVar<bool>(services, "interstitialsDisabled");
  if (!banners || !rewarded || !inters) return std::nullopt;
  return RemoteSwitches{*banners, *rewarded, *inters};
}

}  // namespace

AdMediation& AdController::Mediation() const {
  return GetEngine().Services().Mediation();
}

void AdController::Awake() {
  if (!ClaimPersistentSingleton(*this, Instance)) return;
  // Stays false on an instance that fails the claim, so destroying a duplicate leaves the live
  // controller's listener in place.
  claimed_ = true;
  _privacyLinks = PrivacyLinks::Load(GetEngine().Config().assetsDir, GetLog());
  interstitialToken_ =
      AnalyticsSettings::LoadOrLog(GetEngine().Config().assetsDir, GetLog()).interstitialToken;
}

void AdController::OnDestroy() {
  // Nothing the service still has queued may reach a dead controller.
  if (claimed_ && Instance == this) Mediation().SetListener({});
}

// --- the publisher's module ---------------------------------------------------------

bool AdController::IsInitialized() const {
  return Mediation().IsInitialized();
}

// Copies the ad mediation record into the static _settings; a record of another type fails the
// cast and changes nothing.
void AdController::ApplySettings(const IZavoSettingsInfo& settings) {
  if (const auto* record = dynamic_cast<const AdMediationSettings*>(&settings)) {
    _settings = *record;
  }
}

std::vector<std::string> AdController::GetPrivacyLinks() const {
  std::vector<std::string> links;
  for (const PrivacyLink& link : _privacyLinks)
    links.push_back(link.url);
  return links;
}

void AdController::OnInitialize(const ZavoCoreContext& context) {
  const AdMediationSettings& s = context.GetAdMediationSettings();
  const std::vector<std::string> units = {
      s.rewardedAdUnitIdAndroid, s.rewardedAdUnitIdIos,   s.interstitialAdUnitIdAndroid,
      s.interstitialAdUnitIdIos, s.bannerAdUnitIdAndroid, s.bannerAdUnitIdIos,
  };
  // The callbacks hold a Ref instead of this and test it before each call, because the service and
  // ZavoGDPR may keep them longer than the controller lives.
  const Ref<AdController> self(*this);
  AdMediationListener listener;
  listener.initialized = [self](const MediationConfiguration& c) {
    if (self) self->OnMediationInitialized(c);
  };
  listener.loaded = [self](const std::string& unit, const AdInfo& info) {
    if (self) self->OnAdLoaded(unit, info);
  };
  listener.loadFailed = [self](const std::string& unit, int error) {
    if (self) self->OnAdLoadFail(unit, error);
  };
  listener.displayed = [self](const std::string& unit, const AdInfo& info) {
    if (self) self->OnAdDisplayed(unit, info);
  };
  // An expanding banner shares the displayed handler, which is how OnAdDisplayed comes to see the
  // banner unit. This copies the callback, so it has to follow the assignment of displayed.
  listener.bannerExpanded = listener.displayed;
  listener.displayFailed = [self](const std::string& unit, int error, const AdInfo& info) {
    if (self) self->OnAdDisplayFailed(unit, error, info);
  };
  listener.hidden = [self](const std::string& unit, const AdInfo& info) {
    if (self) self->OnAdHiddenEvent(unit, info);
  };
  listener.rewardReceived = [self](const std::string& unit, const AdReward& reward,
                                   const AdInfo& info) {
    if (self) self->Rewarded_OnAdReceivedRewardEvent(unit, reward, info);
  };
  AdMediation& mediation = Mediation();
  // Listener, key and user id are set before Initialize, so a notification raised during start-up
  // already has a receiver.
  mediation.SetListener(std::move(listener));
  mediation.SetSdkKey(s.sdkKey);
  mediation.SetUserId(GetEngine().Services().DeviceId());
  mediation.SetVerboseLogging(context.GetDebugSettings().debugLogLevel == DebugLogLevel::Verbose);
  mediation.Initialize(units);
  // If the service is still starting, this only parks the request; OnMediationInitialized replays
  // it.
  LoadAds(ZavoAdTypeFlag::All);
  // LoadAds drops requests while the consent gate is shut, so the formats are asked for again once
  // the screen closes.
  ZavoGDPR::AddOnClosed([self] {
    if (self) self->LoadAds(ZavoAdTypeFlag::All);
  });
}

void AdController::OnMediationInitialized(const MediationConfiguration& configuration) {
  AdMediation& mediation = Mediation();
  // The notification also arrives for a failed start. Returning here leaves pendingLoads_ as it
  // was, so the parked requests are not lost.
  if (!mediation.IsInitialized()) {
    ZavoDebug::Log(DebugLogLevel::Error, "the ad service failed to start");
    return;
  }
  // Taken and cleared in one step, so parked requests are replayed once and a later LoadAds starts
  // from an empty mask.
  const int pending = std::exchange(pendingLoads_, 0);
  const Ref<AdController> self(*this);
  // Subscribed before ZavoGDPR::Initialize below, so a consent change raised while that runs would
  // still reach the service.
  ZavoGDPR::AddOnAdConsentUpdated([self] {
    if (self) self->Mediation().SetHasUserConsent(ZavoGDPR::AdConsentGranted());
  });
  switch (configuration.consentDialogState) {
    // With an unknown state the consent value is passed on at once and everything is requested,
    // without waiting for a consent screen to close.
    case ConsentDialogState::Unknown:
      ZavoGDPR::Initialize(ZavoGDPR::UserStatus::Unknown);
      mediation.SetHasUserConsent(ZavoGDPR::AdConsentGranted());
      LoadAds(ZavoAdTypeFlag::All);
      break;
    case ConsentDialogState::Applies:
      ZavoGDPR::Initialize(ZavoGDPR::UserStatus::Applies);
      break;
    case ConsentDialogState::DoesNotApply:
      ZavoGDPR::Initialize(ZavoGDPR::UserStatus::DoesNotApply);
      break;
    default:
      ZavoGDPR::Initialize(ZavoGDPR::UserStatus::NotSet);
      break;
  }
  // The Unknown case has already asked for All, so replaying the parked mask there would request
  // the same ads twice.
  if (pending != 0 && configuration.consentDialogState != ConsentDialogState::Unknown) {
    LoadAds(static_cast<ZavoAdTypeFlag>(pending));
  }
  ZavoDebug::Log(DebugLogLevel::Default,
                 fmt::format("the ad service finished starting: {}",
                             ConsentDialogStateName(configuration.consentDialogState)));
}

// Shut only when all four conditions hold: the consent flow is unfinished, its status is not
// Unknown, the screen can be shown, and the service reports a known state. If one fails, loading
// goes ahead.
bool AdController::ConsentGateShut() const {
  return !ZavoGDPR::Completed() && ZavoGDPR::Status() != ZavoGDPR::UserStatus::Unknown &&
         ZavoGDPR::CanShowGdpr() &&
         Mediation().Configuration().consentDialogState != ConsentDialogState::Unknown;
}

void AdController::LoadAds(ZavoAdTypeFlag mask) {
  // The remote switches cannot be read before the service has started.
  if (!Mediation().IsInitialized()) {
    // Requests are merged as bits, so asking twice for one format before the start parks it once.
    pendingLoads_ |= static_cast<int>(mask);
    return;
  }
  const std::optional<RemoteSwitches> off = ReadSwitches(GetEngine().Services());
  // Unlike a request made before the start, one dropped from here on is not parked; the caller has
  // to ask again.
  if (!off) return;
  // Loading resumes with the next request, and when the consent screen closes.
  if (ConsentGateShut()) return;
  AdMediation& mediation = Mediation();
  auto createBanner = [&] {
    mediation.CreateBanner(BannerAdUnit());
    mediation.SetBannerBackgroundColor(BannerAdUnit(), colorBanner);
  };
  if (mask == ZavoAdTypeFlag::All) {
    // One switch off and All loads nothing: each format waits for its own request.
    if (off->interstitialsDisabled || off->rewardedAdsDisabled || off->bannersDisabled) return;
    mediation.LoadInterstitial(InterstitialAdUnit());
    mediation.LoadRewardedAd(RewardedAdUnit());
    createBanner();
    return;
  }
  // The chain serves at most one format per call, in this order. A format that is switched off
  // passes the turn to the next one in the mask.
  if (HasFlag(mask, ZavoAdTypeFlag::Interstitial) && !off->interstitialsDisabled) {
    mediation.LoadInterstitial(InterstitialAdUnit());
  } else if (HasFlag(mask, ZavoAdTypeFlag::Rewarded) && !off->rewardedAdsDisabled) {
    mediation.LoadRewardedAd(RewardedAdUnit());
  } else if (HasFlag(mask, ZavoAdTypeFlag::Banner) && !off->bannersDisabled) {
    createBanner();
  }
}

// Shows one ad if its remote switch and timer allow. One unreadable remote value stops every kind,
// banners included. Readiness is not tested here; callers that care ask IsAdReady first.
void AdController::ShowAd(ZavoAdType kind, const std::string& placement) {
  PlatformServices& services = GetEngine().Services();
  const auto rvTimer = RemoteConfig::LoadMediationVar<float>(services, "rvInterstitialTimer");
  const auto interTimer = RemoteConfig::LoadMediationVar<float>(services, "interstitialTimer");
  const std::optional<RemoteSwitches> off = ReadSwitches(services);
  // Read like the others; they change nothing here.
  const auto startLevel = RemoteConfig::LoadMediationVar<float>(services, "interstitialStartLevel");
  const auto crossPromo = RemoteConfig::LoadMediationVar<bool>(services, "crossPromoDisabled");
  if (!rvTimer || !interTimer || !off || !startLevel || !crossPromo) return;
  AdMediation& mediation = Mediation();
  if (!mediation.IsInitialized()) return;
  const double now = GetTime().time;
  switch (kind) {
    case ZavoAdType::Interstitial:
      // The timer is a minimum gap in seconds between shows. With a value of 30 and a show at 100,
      // a call at 129 is refused (29 < 30) and one at 130 passes.
      if (off->interstitialsDisabled || now - lastInterstitialShowTime < *interTimer) return;
      mediation.ShowInterstitial(InterstitialAdUnit(), placement);
      // Stamped when the show is requested, not when the ad appears, so a display that fails still
      // starts the gap. Rewarded videos keep a separate stamp, so neither kind delays the other.
      lastInterstitialShowTime = now;
      LoadAds(ZavoAdTypeFlag::Interstitial);
      break;
    case ZavoAdType::Rewarded:
      if (off->rewardedAdsDisabled || now - lastRvInterstitialShowTime < *rvTimer) return;
      mediation.ShowRewardedAd(RewardedAdUnit(), placement);
      lastRvInterstitialShowTime = now;
      // The next video is requested while this one may still be on screen, so a load failure can
      // arrive in the middle of a video; OnAdLoadFail allows for that.
      LoadAds(ZavoAdTypeFlag::Rewarded);
      break;
    case ZavoAdType::Banner:
      if (!off->bannersDisabled) mediation.ShowBanner(BannerAdUnit());
      break;
    case ZavoAdType::CrossPromo:
      break;
  }
}

void AdController::HideAd(ZavoAdType kind, const std::string& /*placement*/) {
  // Full-screen ads are not closed from here; for them the call does nothing.
  if (kind == ZavoAdType::Banner) Mediation().HideBanner(BannerAdUnit());
}

bool AdController::IsAdReady(ZavoAdType kind) const {
  switch (kind) {
    // These two kinds have no readiness query here, so they count as ready.
    case ZavoAdType::CrossPromo:
    case ZavoAdType::Banner:
      return true;
    case ZavoAdType::Interstitial:
      return Mediation().IsInterstitialReady(InterstitialAdUnit());
    case ZavoAdType::Rewarded:
      return Mediation().IsRewardedAdReady(RewardedAdUnit());
  }
  return false;
}

// --- the game's calls ---------------------------------------------------------------

void AdController::ShowInter() {
  // The load is only requested here and ShowAd follows at once, whether or not the ad has arrived.
  if (!IsAdReady(ZavoAdType::Interstitial)) LoadAds(ZavoAdTypeFlag::Interstitial);
  ShowAd(ZavoAdType::Interstitial, "Level");
}

void AdController::ShowRewardedVideo() {
  // With ads off the reward is given straight away, without a video. It uses id, whereas the
  // reward notification uses the static idNew.
  if (noAds) {
    // Only placements from 1 to kCount are counted, though AdNumber runs with whatever number is
    // set.
    if (id >= 1 && id <= AdPlacements::kCount) ++rewardsGranted;
    AdNumber(id);
    return;
  }
  if (!IsAdReady(ZavoAdType::Rewarded)) LoadAds(ZavoAdTypeFlag::Rewarded);
  ShowAd(ZavoAdType::Rewarded, "Level");
}

void AdController::ShowBanner() {
  ShowAd(ZavoAdType::Banner, "Level");
}

void AdController::HideBanner() {
  HideAd(ZavoAdType::Banner, "Level");
}

void AdController::AdNumber(int number) {
  // Sound and time are restored first, so the placement's handler runs in a moving game.
  OpenMusicAndConEvetns();
  AdPlacements::Run(*this, number);
}

// --- silence and freeze -------------------------------------------------------------

void AdController::SetMusicKey(int value) {
  keys::Music.Set(Store(), value);
}

void AdController::SilenceChannels() {
  if (SFXManager* sfx = SFXManager::instance.Get()) {
    sfx->SetMusicVolume(0);
    sfx->SetEffectsVolume(0);
  }
}

// Brings back only the channels the player left on: a stored 0 means on here, and another value
// leaves that channel as it is. Music returns at 0.1 and effects at full volume.
void AdController::RestoreChannels() {
  SFXManager* sfx = SFXManager::instance.Get();
  if (sfx == nullptr) return;
  if (keys::GameBgMusic.Get(Store()) == 0) sfx->SetMusicVolume(0.1f);
  if (keys::GameEffectSound.Get(Store()) == 0) sfx->SetEffectsVolume(1);
}

void AdController::MuteSoundsAndStopEvents() {
  SetMusicKey(0);
  SilenceChannels();
  keys::EvetFlow.Set(Store(), 1);
  GetEngine().SetTimeScale(0);
  // Arms the check in Update. The game can also call this operation itself, and without an ad on
  // screen the freeze is then lifted after kSilentSeconds.
  frozen_ = true;
  silentSeconds_ = 0;
}

void AdController::OpenMusicAndConEvetns() {
  PrefStore& store = Store();
  // While VideoReward is non-zero EvetFlow keeps its value, although time and sound resume.
  if (keys::VideoReward.Get(store) == 0) keys::EvetFlow.Set(store, 0);
  GetEngine().SetTimeScale(1);
  SetMusicKey(1);
  RestoreChannels();
  frozen_ = false;
  silentSeconds_ = 0;
}

void AdController::Update() {
  // An ad on screen has the game silent (and, a video, frozen). Should the
  // service lose it without a word, the game must not stay that way.
  if (!interstitialOnScreen_ && !frozen_) return;
  // The count restarts while an ad is showing, so only an unbroken stretch without one adds up.
  if (Mediation().IsFullScreenAdShowing()) {
    silentSeconds_ = 0;
    return;
  }
  // Real time is needed because a frozen game has a time scale of 0, and scaled time would not
  // advance.
  silentSeconds_ += GetTime().unscaledDeltaTime;
  // The small margin absorbs rounding in the summed frame times, so a total a hair under the limit
  // still counts as reached.
  if (silentSeconds_ + 1e-9 < kSilentSeconds) return;
  GetLog().Warning(
      "ads: no ad on screen for {:.0f} s of real time while the game waited for one; the game "
      "is restored and nothing is granted",
      kSilentSeconds);
  const bool frozen = frozen_;
  rewardedOnScreen_ = false;
  // Clearing the debt means a reward notification that turns up after the rescue grants nothing.
  rewardOwed_ = false;
  interstitialOnScreen_ = false;
  silentSeconds_ = 0;
  // A video stopped time and event flow as well as sound, so it needs the full restore. An
  // interstitial only silenced the game, so only the sound comes back.
  if (frozen) {
    OpenMusicAndConEvetns();
  } else {
    SetMusicKey(1);
    RestoreChannels();
  }
}

// --- the mediation notifications -----------------------------------------------------

void AdController::OnAdLoaded(const std::string& unit, const AdInfo& info) {
  // An empty unit is dropped first in these handlers, since it could equal an ad unit id left
  // blank in the settings.
  if (unit.empty()) return;
  ZavoAnalytics& zavo = GetEngine().Services().GetZavoAnalytics();
  if (unit == InterstitialAdUnit()) {
    zavo.InterstitialLoad(info.placement, info.networkName);
  } else if (unit == RewardedAdUnit()) {
    zavo.RewardVideoLoad(info.placement, info.networkName);
  } else if (unit == BannerAdUnit()) {
    zavo.BannerLoad(info.placement, info.networkName);
  }
}

void AdController::OnAdLoadFail(const std::string& unit, int errorCode) {
  if (unit.empty()) return;
  ZavoAnalytics& zavo = GetEngine().Services().GetZavoAnalytics();
  if (unit == InterstitialAdUnit()) {
    zavo.InterstitialLoadFail(kNoNetwork, errorCode);
  } else if (unit == RewardedAdUnit()) {
    // The player may be waiting for it; a video already on screen (whose
    // reload failed) is not cut short.
    if (!rewardedOnScreen_) OpenMusicAndConEvetns();
    zavo.RewardVideoLoadFail(kNoNetwork, errorCode);
  } else if (unit == BannerAdUnit()) {
    zavo.BannerLoadFail(kNoNetwork, errorCode);
  }
}

void AdController::OnAdDisplayed(const std::string& unit, const AdInfo& info) {
  if (unit.empty()) return;
  PlatformServices& services = GetEngine().Services();
  if (unit == InterstitialAdUnit()) {
    services.GetAttributionTracker().TrackEvent(interstitialToken_);
    // An interstitial only silences the game; time scale and EvetFlow stay as they are, unlike for
    // a rewarded video.
    SetMusicKey(0);
    SilenceChannels();
    services.GetZavoAnalytics().InterstitialShow(info.placement, info.networkName);
    interstitialOnScreen_ = true;
    silentSeconds_ = 0;
    ++interstitialsShown;
  } else if (unit == RewardedAdUnit()) {
    MuteSoundsAndStopEvents();
    rewardedOnScreen_ = true;
    // The debt is created when the video appears and settled by the first reward notification; a
    // failed display, the hide or the rescue in Update cancels it.
    rewardOwed_ = true;
    services.GetZavoAnalytics().RewardVideoShow(info.placement, info.networkName);
    ++rewardedShown;
  } else if (unit == BannerAdUnit()) {
    // Only an expanding banner gets here; one merely shown reports nothing more.
    services.GetZavoAnalytics().BannerShow(info.placement, info.networkName);
  }
}

void AdController::OnAdDisplayFailed(const std::string& unit, int errorCode, const AdInfo& info) {
  if (unit.empty()) return;
  ZavoAnalytics& zavo = GetEngine().Services().GetZavoAnalytics();
  if (unit == InterstitialAdUnit()) {
    // The flag is lowered as the sound comes back, so Update stops watching for this ad.
    interstitialOnScreen_ = false;
    SetMusicKey(1);
    RestoreChannels();
    zavo.InterstitialShowFail(info.placement, info.networkName, errorCode);
  } else if (unit == RewardedAdUnit()) {
    rewardedOnScreen_ = false;
    rewardOwed_ = false;
    OpenMusicAndConEvetns();
    zavo.RewardVideoShowFail(info.placement, info.networkName, errorCode);
  }
}

void AdController::OnAdHiddenEvent(const std::string& unit, const AdInfo& /*info*/) {
  if (unit.empty()) return;
  if (unit == InterstitialAdUnit()) {
    interstitialOnScreen_ = false;
    SetMusicKey(1);
    RestoreChannels();
  } else if (unit == RewardedAdUnit()) {
    rewardedOnScreen_ = false;
    // Hiding the video ends the debt, so a reward notification has to arrive before this one to
    // count.
    rewardOwed_ = false;
    OpenMusicAndConEvetns();
  }
}

void AdController::Rewarded_OnAdReceivedRewardEvent(const std::string& unit,
                                                    const AdReward& /*reward*/,
                                                    const AdInfo& /*info*/) {
  // One reward per video on screen, and only for the rewarded unit: a stray
  // or repeated notification grants nothing.
  if (unit.empty() || unit != RewardedAdUnit() || !rewardOwed_) {
    GetLog().Warning("ads: a reward notification for {} with no video owed one; nothing granted",
                     unit.empty() ? "no unit" : unit);
    return;
  }
  // Cleared before the handler runs, so a second notification raised from inside it finds nothing
  // owed.
  rewardOwed_ = false;
  if (idNew >= 1 && idNew <= AdPlacements::kCount) ++rewardsGranted;
  AdNumber(idNew);
}

void AdController::Bind(Registry& registry) {
  // These fields are static and outlive a controller, so the registry is given a way to return
  // them to their starting values.
  registry.AddStaticReset([] {
    idNew = 0;
    _settings = AdMediationSettings{};
  });
  // The registration is kept in a variable so that AdPlacements can add its handlers to the same
  // type.
  auto type = registry.Add<AdController>("AdController");
  type.Field("noAds", &AdController::noAds)
      .Field("id", &AdController::id)
      .Field("colorBanner", &AdController::colorBanner)
      .Op("ShowInter", &AdController::ShowInter)
      .Op("ShowRewardedVideo", &AdController::ShowRewardedVideo)
      .Op("ShowBanner", &AdController::ShowBanner)
      .Op("HideBanner", &AdController::HideBanner)
      .Op("AdNumber", &AdController::AdNumber)
      .Op("MuteSoundsAndStopEvents", &AdController::MuteSoundsAndStopEvents)
      .Op("OpenMusicAndConEvetns", &AdController::OpenMusicAndConEvetns);
  AdPlacements::BindHandlers(type);
}

}  // namespace fenomen
