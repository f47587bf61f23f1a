/*
 * Builds the default services, points each replaceable one at its default, and runs their
 * per-frame work. The code reaches a service through a raw pointer such as clock_, while a
 * unique_ptr beside it owns the default, so a swap changes the pointer and the default stays
 * alive. Services that report back get the shared queue when they are set, and Pump drains it at
 * the end of its frame work. Analytics is layered differently: four services write to one sender,
 * and only the sender's sink is swapped.
 */
#include "platform/services/PlatformServices.h"

#include <fmt/format.h>

#include <fstream>
#include <random>

#include "platform/core/AudioOutput.h"
#include "platform/core/LocalClock.h"
#include "platform/core/Log.h"
#include "platform/core/LogHaptics.h"
#include "platform/core/SilentAudio.h"
#include "platform/core/SystemClock.h"
#include "platform/core/SystemWebOpener.h"
#include "platform/services/AdPresenter.h"
#include "platform/services/AnalyticsSender.h"
#include "platform/services/AppAnalytics.h"
#include "platform/services/AttributionTracker.h"
#include "platform/services/ConsentDialog.h"
#include "platform/services/FileAnalyticsSink.h"
#include "platform/services/InAppReview.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/Localisation.h"
#include "platform/services/LogAnalyticsSink.h"
#include "platform/services/MediationSettings.h"
#include "platform/services/ProductAnalytics.h"
#include "platform/services/RecordingReview.h"
#include "platform/services/StoredNotifications.h"
#include "platform/services/StoredTimedRewards.h"
#include "platform/services/ZavoAnalytics.h"

namespace fenomen {

namespace {
// Notifications are due to the second; looking more often buys nothing.
constexpr double kNotificationPollSeconds = 1.0;
}  // namespace

// The order matters: a setter called with null reads its default, so that default has to exist by
// then, and the analytics services need the sender, which needs the sink.
PlatformServices::PlatformServices(ServicesConfig config, Log& log, PrefStore& store)
    : config_(std::move(config)), log_(log) {
  defaultAudio_ = std::make_unique<SilentAudio>();
  defaultHaptics_ = std::make_unique<LogHaptics>(log_);
  defaultClock_ = std::make_unique<SystemClock>();
  defaultWeb_ = std::make_unique<SystemWebOpener>(log_);
  languages_ = std::make_unique<Localisation>(config_.assetsDir, log_);
  defaultNotifications_ = std::make_unique<StoredNotifications>(config_.dataDir, log_);
  defaultReview_ = std::make_unique<RecordingReview>(log_);
  // The clock of the moment: tests and recordings swap it after start.
  defaultTimedRewards_ = std::make_unique<StoredTimedRewards>(
      store, [this] { return clock_->UnixSeconds(); }, log_);
  SetAudio(nullptr);
  SetHaptics(nullptr);
  SetClock(nullptr);
  SetWeb(nullptr);
  SetNotifications(nullptr);
  SetReview(nullptr);
  SetTimedRewards(nullptr);
  // Made before the null calls below, because it is the default for both the mediation and the
  // remote variables.
  localMediation_ = std::make_unique<LocalAdMediation>(
      MediationSettings::Load(config_.assetsDir, config_.dataDir, log_), log_);
  defaultConsent_ = std::make_unique<NoConsentDialog>(log_);
  SetMediation(nullptr);
  SetRemoteVariables(nullptr);
  SetConsentDialog(nullptr);

  // Runs that keep no log file (tests, screenshots) leave no events file either.
  if (config_.eventsToFile && !config_.dataDir.empty()) {
    defaultAnalyticsSink_ =
        std::make_unique<FileAnalyticsSink>(config_.dataDir / "analytics", log_);
  } else {
    defaultAnalyticsSink_ = std::make_unique<LogAnalyticsSink>(log_);
  }
  // The sender refers to the sink and the four services refer to the sender. The header declares
  // them in this same order, so destruction runs from the services back to the sink.
  analyticsSender_ = std::make_unique<AnalyticsSender>(*defaultAnalyticsSink_);
  productAnalytics_ = std::make_unique<ProductAnalytics>(*analyticsSender_);
  appAnalytics_ = std::make_unique<AppAnalytics>(*analyticsSender_);
  attributionTracker_ = std::make_unique<AttributionTracker>(*analyticsSender_, log_);
  zavoAnalytics_ = std::make_unique<ZavoAnalytics>(*analyticsSender_);
}

// Defined here, where the service types are complete; the header only forward-declares them, and
// unique_ptr needs the full type to delete.
PlatformServices::~PlatformServices() = default;

void PlatformServices::SetAudio(AudioOutput* audio) {
  audio_ = audio != nullptr ? audio : defaultAudio_.get();
}
void PlatformServices::SetHaptics(Haptics* haptics) {
  haptics_ = haptics != nullptr ? haptics : defaultHaptics_.get();
}
void PlatformServices::SetClock(LocalClock* clock) {
  clock_ = clock != nullptr ? clock : defaultClock_.get();
}
void PlatformServices::SetWeb(WebOpener* web) {
  web_ = web != nullptr ? web : defaultWeb_.get();
}
void PlatformServices::SetNotifications(LocalNotifications* notifications) {
  notifications_ = notifications != nullptr ? notifications : defaultNotifications_.get();
}
void PlatformServices::SetReview(InAppReview* review) {
  // The queue is attached on every swap, so a replacement posts its completions to the same place
  // as the default.
  review_ = review != nullptr ? review : defaultReview_.get();
  review_->AttachQueue(queue_);
}

void PlatformServices::SetTimedRewards(TimedRewards* rewards) {
  timedRewards_ = rewards != nullptr ? rewards : defaultTimedRewards_.get();
}

void PlatformServices::SetMediation(AdMediation* mediation) {
  mediation_ = mediation != nullptr ? mediation : localMediation_.get();
  mediation_->AttachQueue(queue_);
}
void PlatformServices::SetAdPresenter(AdPresenter* presenter) {
  // Goes to the local service even while another mediation is set, so the presenter is in place
  // when the local one returns.
  localMediation_->SetPresenter(presenter);
}
void PlatformServices::SetRemoteVariables(RemoteVariables* variables) {
  // Independent of SetMediation: swapping the mediation leaves the variables with the local
  // service until they are swapped too.
  remoteVariables_ = variables != nullptr ? variables : localMediation_.get();
}
void PlatformServices::SetConsentDialog(ConsentDialog* dialog) {
  consent_ = dialog != nullptr ? dialog : defaultConsent_.get();
  consent_->AttachQueue(queue_);
}

AnalyticsSink& PlatformServices::GetAnalyticsSink() {
  return analyticsSender_->Sink();
}
void PlatformServices::SetAnalyticsSink(AnalyticsSink* sink) {
  // The services hold the sender and not the sink, so one call here redirects the events of all
  // four.
  analyticsSender_->SetSink(sink != nullptr ? *sink : *defaultAnalyticsSink_);
}
int PlatformServices::AnalyticsEventsSent() const {
  return analyticsSender_->Sent();
}

const std::string& PlatformServices::DeviceId() {
  if (!deviceId_.empty()) return deviceId_;
  const auto file = config_.dataDir / "device-id";
  std::ifstream in(file);
  // A first line of any length other than 32 counts as no id, and a new one is made and written
  // over the file.
  if (in && std::getline(in, deviceId_) && deviceId_.size() == 32) return deviceId_;
  std::random_device rd;
  // Four 32-bit values, each padded to 8 hex digits, give exactly the 32 characters the check
  // above expects; without the padding a small value would make the stored id fail on the next
  // run.
  deviceId_ = fmt::format("{:08x}{:08x}{:08x}{:08x}", rd(), rd(), rd(), rd());
  std::ofstream out(file, std::ios::trunc);
  out << deviceId_ << "\n";
  if (!out) log_.Warning("device id: cannot write {}; using it for this run only", file.string());
  return deviceId_;
}

void PlatformServices::Pump(double unscaledTime) {
  // The first call polls at once. After a poll at 10.0 a frame at 10.5 skips and one at 11.0
  // polls; the tiny tolerance keeps rounding in the frame times from pushing that poll to the next
  // frame.
  if (lastNotificationPoll_ < 0 ||
      unscaledTime - lastNotificationPoll_ >= kNotificationPollSeconds - 1e-9) {
    lastNotificationPoll_ = unscaledTime;
    // The interval runs on unscaled time, but due times are compared with the wall clock.
    notifications_->Update(clock_->UnixSeconds());
  }
  localMediation_->Update(unscaledTime);
  // Last, so that what the updates above post can reach the game in this same frame.
  queue_.Drain();
}

}  // namespace fenomen
