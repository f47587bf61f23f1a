#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/MainThreadQueue.h"

namespace fenomen {

class AdMediation;
class AdPresenter;
class AnalyticsSender;
class AnalyticsSink;
class AppAnalytics;
class AttributionTracker;
class AudioOutput;
class ConsentDialog;
class Haptics;
class LocalAdMediation;
class InAppReview;
class LocalClock;
class LocalNotifications;
class Localisation;
class Log;
class PrefStore;
class ProductAnalytics;
class RemoteVariables;
class TimedRewards;
class WebOpener;
class ZavoAnalytics;

struct ServicesConfig {
  std::filesystem::path assetsDir;  // languages, the ad mediation settings
  std::filesystem::path dataDir;    // the device id, the schedule, the events file,
                                    // the mediation settings' override
  bool eventsToFile = true;         // false: analytics events go to the log
};

// Every platform service the game reaches, each with a silent or recording
// default, and the one queue through which services hand their notifications
// to the game. A front end or a test swaps a service in one line
// (SetAudio(&mine)); null goes back to the default. A service set here must
// outlive the holder or be swapped back first.
class PlatformServices {
 public:
  // The timed rewards keep their countdowns in `store`.
  PlatformServices(ServicesConfig config, Log& log, PrefStore& store);
  ~PlatformServices();
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;

  AudioOutput& Audio() { return *audio_; }
  void SetAudio(AudioOutput* audio);
  Haptics& GetHaptics() { return *haptics_; }
  void SetHaptics(Haptics* haptics);
  LocalClock& Clock() { return *clock_; }
  void SetClock(LocalClock* clock);
  WebOpener& Web() { return *web_; }
  void SetWeb(WebOpener* web);
  Localisation& Languages() { return *languages_; }
  // Local notifications: polled about once a second of real time by Pump.
  LocalNotifications& Notifications() { return *notifications_; }
  void SetNotifications(LocalNotifications* notifications);
  // The in-app review flow; its completions come through the queue.
  InAppReview& Review() { return *review_; }
  void SetReview(InAppReview* review);
  // Rewards that open once per interval of real time (the collection chest),
  // on Clock(); by default kept in the saved state.
  TimedRewards& GetTimedRewards() { return *timedRewards_; }
  void SetTimedRewards(TimedRewards* rewards);

  // The ad mediation service (by default the local one of this machine,
  // LocalMediation()), its remote variables and the consent module's screen.
  // Their notifications come through the queue.
  AdMediation& Mediation() { return *mediation_; }
  void SetMediation(AdMediation* mediation);
  LocalAdMediation& LocalMediation() { return *localMediation_; }
  // Who draws the local service's ads (the ad cards); null: unseen.
  void SetAdPresenter(AdPresenter* presenter);
  RemoteVariables& RemoteVars() { return *remoteVariables_; }
  void SetRemoteVariables(RemoteVariables* variables);
  ConsentDialog& Consent() { return *consent_; }
  void SetConsentDialog(ConsentDialog* dialog);

  // The four analytics services share one sink: the events file in the data
  // folder, or debug log lines when eventsToFile is off.
  ProductAnalytics& GetProductAnalytics() { return *productAnalytics_; }
  AppAnalytics& GetAppAnalytics() { return *appAnalytics_; }
  AttributionTracker& GetAttributionTracker() { return *attributionTracker_; }
  ZavoAnalytics& GetZavoAnalytics() { return *zavoAnalytics_; }
  AnalyticsSink& GetAnalyticsSink();
  void SetAnalyticsSink(AnalyticsSink* sink);
  // Events the four services sent since the holder was made.
  int AnalyticsEventsSent() const;

  // The device's id, made once and kept in the data folder.
  const std::string& DeviceId();

  MainThreadQueue& Queue() { return queue_; }
  // Once a frame, at a fixed point: the periodic polls, the local ad
  // service's timers, then every notification services posted since the
  // last frame.
  void Pump(double unscaledTime);

 private:
  ServicesConfig config_;
  Log& log_;
  MainThreadQueue queue_;

  std::unique_ptr<AudioOutput> defaultAudio_;
  std::unique_ptr<Haptics> defaultHaptics_;
  std::unique_ptr<LocalClock> defaultClock_;
  std::unique_ptr<WebOpener> defaultWeb_;
  std::unique_ptr<Localisation> languages_;
  std::unique_ptr<LocalNotifications> defaultNotifications_;
  std::unique_ptr<InAppReview> defaultReview_;
  AudioOutput* audio_ = nullptr;
  Haptics* haptics_ = nullptr;
  LocalClock* clock_ = nullptr;
  WebOpener* web_ = nullptr;
  LocalNotifications* notifications_ = nullptr;
  InAppReview* review_ = nullptr;
  std::unique_ptr<TimedRewards> defaultTimedRewards_;
  TimedRewards* timedRewards_ = nullptr;
  double lastNotificationPoll_ = -1;  // unscaled time; < 0 before the first

  std::unique_ptr<LocalAdMediation> localMediation_;
  std::unique_ptr<ConsentDialog> defaultConsent_;
  AdMediation* mediation_ = nullptr;
  RemoteVariables* remoteVariables_ = nullptr;
  ConsentDialog* consent_ = nullptr;

  std::unique_ptr<AnalyticsSink> defaultAnalyticsSink_;
  std::unique_ptr<AnalyticsSender> analyticsSender_;
  std::unique_ptr<ProductAnalytics> productAnalytics_;
  std::unique_ptr<AppAnalytics> appAnalytics_;
  std::unique_ptr<AttributionTracker> attributionTracker_;
  std::unique_ptr<ZavoAnalytics> zavoAnalytics_;
  std::string deviceId_;
};

}  // namespace fenomen
