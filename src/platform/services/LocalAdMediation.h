#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/AdMediation.h"
#include "platform/services/AdPresenter.h"
#include "platform/services/MediationSettings.h"

namespace fenomen {

class Log;

// The ad mediation service of this machine: no network, no real ads. It
// serves made-up sponsored messages after the delays and with the fill rate
// of its settings, and injects the faults they ask for. Its timers run on
// real (unscaled) time from the frame (Update), so it goes on while the game
// is frozen under a video. A rewarded video pays ("reward received") only
// once it has played to its end, at most once per showing.
class LocalAdMediation : public AdMediation, public RemoteVariables {
 public:
  LocalAdMediation(MediationSettings settings, Log& log);

  MediationSettings& Settings() { return settings_; }
  // Who draws the ads; null: they run unseen.
  void SetPresenter(AdPresenter* presenter);
  AdPresenter* Presenter() const { return presenter_; }
  // Once a frame with the engine's unscaled time.
  void Update(double unscaledTime);
  // The player's presses on the ad cards.
  void Tap(AdTap tap);
  const AdScreen& Screen() const { return screen_; }

  void SetSdkKey(const std::string& key) override;
  void SetUserId(const std::string& id) override;
  void SetVerboseLogging(bool on) override;
  void Initialize(const std::vector<std::string>& adUnitIds) override;
  bool IsInitialized() const override { return start_ == StartState::Ready; }
  MediationConfiguration Configuration() const override;
  void SetHasUserConsent(bool granted) override;

  void LoadInterstitial(const std::string& unit) override;
  bool IsInterstitialReady(const std::string& unit) const override;
  void ShowInterstitial(const std::string& unit, const std::string& placement) override;
  void LoadRewardedAd(const std::string& unit) override;
  bool IsRewardedAdReady(const std::string& unit) const override;
  void ShowRewardedAd(const std::string& unit, const std::string& placement) override;

  void CreateBanner(const std::string& unit) override;
  void SetBannerBackgroundColor(const std::string& unit, const Color& color) override;
  void ShowBanner(const std::string& unit) override;
  void HideBanner(const std::string& unit) override;

  bool IsFullScreenAdShowing() const override;
  void ShowMediationDebugger() override;
  // What the debugging screen lists.
  std::string DebuggerText() const;
  // The last notifications, oldest first, at most kRecentNotifications.
  static constexpr std::size_t kRecentNotifications = 6;
  const std::deque<std::string>& RecentNotifications() const { return recent_; }

  std::string Value(std::string_view name) const override;

  // Counts for tests and the log.
  int LoadsAsked() const { return loadsAsked_; }

 private:
  enum class StartState { NotStarted, Starting, Ready };
  enum class Format { Interstitial, Rewarded, Banner };
  enum class UnitState { Idle, Waiting, Loading, Ready };
  struct Unit {
    Format format = Format::Interstitial;
    UnitState state = UnitState::Idle;
    double readyAt = 0;
  };
  struct Showing {
    AdScreen::Card card = AdScreen::Card::None;
    std::string unit;
    std::string placement;
    AdCreative creative;
    double elapsed = 0;
    bool asking = false;
    bool rewardEarned = false;
  };

  void Load(const std::string& unit, Format format);
  bool IsReady(const std::string& unit, Format format) const;
  void Show(const std::string& unit, const std::string& placement, Format format);
  void FinishLoad(const std::string& unit, Unit& state);
  bool DecideFill();
  void Hide();
  AdInfo InfoFor(const std::string& unit, const std::string& placement) const;
  const AdCreative& NextCreative();
  void Refresh();
  // Queues a notification and keeps its line for the debugging screen.
  void Tell(std::string line, std::function<void(const AdMediationListener&)> call);
  static const char* FormatName(Format format);

  MediationSettings settings_;
  Log& log_;
  AdPresenter* presenter_ = nullptr;
  AdScreen screen_;

  StartState start_ = StartState::NotStarted;
  double now_ = 0;
  bool clockStarted_ = false;
  double readyAt_ = 0;
  std::set<std::string, std::less<>> knownUnits_;
  std::map<std::string, Unit, std::less<>> units_;
  std::optional<Showing> showing_;
  bool silentPending_ = false;
  bool debuggerShown_ = false;
  std::deque<std::string> recent_;

  std::string bannerUnit_;
  bool bannerShown_ = false;
  Color bannerColor_;
  AdCreative bannerCreative_;

  bool hasSdkKey_ = false;  // the key itself is never kept where a log could reach it
  bool verbose_ = false;
  bool consent_ = false;
  int loadsAsked_ = 0;
  int loadsDecided_ = 0;
  std::size_t nextCreative_ = 0;
};

}  // namespace fenomen
