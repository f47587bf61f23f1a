#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace fenomen {

class MainThreadQueue;

// The consent-dialog state the mediation service reports once it has
// started: whether consent law applies to this player.
enum class ConsentDialogState { Unknown, Applies, DoesNotApply };
std::string_view ConsentDialogStateName(ConsentDialogState state);

struct MediationConfiguration {
  ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

// What the service tells about one ad: its unit, the placement it was shown
// with (empty on load) and the network that filled it.
struct AdInfo {
  std::string adUnitId;
  std::string placement;
  std::string networkName;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// Error codes the service reports with a failed load or display.
namespace ad_error {
inline constexpr int kNoFill = 204;            // nothing to show for this unit
inline constexpr int kNetwork = -1009;         // the load could not reach the network
inline constexpr int kUnknownUnit = -5001;     // a unit the service was not started with
inline constexpr int kNotReady = -24;          // a show with nothing loaded
inline constexpr int kDisplayFailed = -23;     // the ad could not be put on screen
inline constexpr int kAlreadyShowing = -5201;  // another full-screen ad is on screen
}  // namespace ad_error

// The notifications of the mediation service. They always arrive through the
// main-thread queue: never from another thread, never inside the call that
// caused them.
struct AdMediationListener {
  std::function<void(const MediationConfiguration&)> initialized;
  std::function<void(const std::string& unit, const AdInfo&)> loaded;
  std::function<void(const std::string& unit, int errorCode)> loadFailed;
  std::function<void(const std::string& unit, const AdInfo&)> displayed;
  std::function<void(const std::string& unit, int errorCode, const AdInfo&)> displayFailed;
  std::function<void(const std::string& unit, const AdInfo&)> hidden;
  std::function<void(const std::string& unit, const AdReward&, const AdInfo&)> rewardReceived;
  std::function<void(const std::string& unit, const AdInfo&)> bannerExpanded;
};

// An ad mediation service: interstitials, rewarded videos and a banner,
// each by ad unit id. Requests return at once; what comes of them is told
// to the listener later.
class AdMediation {
 public:
  virtual ~AdMediation() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void SetUserId(const std::string& id) = 0;
  virtual void SetVerboseLogging(bool on) = 0;
  // Starts the service with the ad units it will serve; `initialized`
  // follows once it is ready.
  virtual void Initialize(const std::vector<std::string>& adUnitIds) = 0;
  virtual bool IsInitialized() const = 0;
  virtual MediationConfiguration Configuration() const = 0;
  virtual void SetHasUserConsent(bool granted) = 0;

  virtual void LoadInterstitial(const std::string& unit) = 0;
  virtual bool IsInterstitialReady(const std::string& unit) const = 0;
  virtual void ShowInterstitial(const std::string& unit, const std::string& placement) = 0;
  virtual void LoadRewardedAd(const std::string& unit) = 0;
  virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
  virtual void ShowRewardedAd(const std::string& unit, const std::string& placement) = 0;

  // The banner sits at the bottom centre of the screen.
  virtual void CreateBanner(const std::string& unit) = 0;
  virtual void SetBannerBackgroundColor(const std::string& unit, const Color& color) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;

  // Whether a full-screen ad is on screen right now: the game asks while it
  // waits, so a service that went quiet cannot leave it frozen.
  virtual bool IsFullScreenAdShowing() const = 0;

  // Opens the service's own debugging screen (a development tool).
  virtual void ShowMediationDebugger() = 0;

  // Replaces the listener; notifications still queued for the old one are
  // dropped.
  void SetListener(AdMediationListener listener);
  void AttachQueue(MainThreadQueue& queue) { queue_ = &queue; }

 protected:
  // Queues one notification for the listener in place when it runs.
  void Notify(std::function<void(const AdMediationListener&)> call);

 private:
  MainThreadQueue* queue_ = nullptr;
  std::shared_ptr<AdMediationListener> listener_ = std::make_shared<AdMediationListener>();
};

// The mediation service's remote variables: the text a server set for a
// name, empty when none is set.
class RemoteVariables {
 public:
  virtual ~RemoteVariables() = default;
  virtual std::string Value(std::string_view name) const = 0;
};

}  // namespace fenomen
