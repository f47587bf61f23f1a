/*
 * Runs an Engine without a window, giving it silent, logging or recording services and a clock
 * that moves only when a frame is stepped. The driver owns those services and the engine gets
 * plain pointers to them, so they have to outlive it. Start must load the scene list before there
 * is anything to step or click. Stepping by count or by seconds ends in StepFrame, which keeps the
 * engine, the virtual time and the clock in line. Click, Type and the key presses act on the
 * engine's Input at once, while Tap only queues and needs a frame to take effect.
 */
#include "platform/core/HeadlessDriver.h"
#include "platform/services/PlatformServices.h"

#include "platform/core/FixedClock.h"
#include "platform/core/InputField.h"
#include "platform/core/LogHaptics.h"
#include "platform/core/RecordingWebOpener.h"
#include "platform/core/SilentAudio.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/services/RecordingReview.h"
#include "platform/services/StoredNotifications.h"

namespace fenomen {

HeadlessDriver::HeadlessDriver(const Registry& registry, HeadlessOptions options)
    : options_(std::move(options)) {
  // Reads options_, since the parameter has been moved from by now.
  if (options_.sceneList.empty()) options_.sceneList = options_.assetsDir / "scenes.json";
  EngineConfig config{options_.assetsDir, options_.dataDir, options_.seed, options_.logToFile,
                      options_.scratchSave};
  engine_ = std::make_unique<Engine>(registry, config);
  audio_ = std::make_unique<SilentAudio>();
  haptics_ = std::make_unique<LogHaptics>(engine_->GetLog());
  clock_ = std::make_unique<FixedClock>();
  web_ = std::make_unique<RecordingWebOpener>(engine_->GetLog());
  notifications_ = std::make_unique<StoredNotifications>(options_.dataDir, engine_->GetLog());
  review_ = std::make_unique<RecordingReview>(engine_->GetLog());
  engine_->Services().SetAudio(audio_.get());
  engine_->Services().SetHaptics(haptics_.get());
  engine_->Services().SetClock(clock_.get());
  engine_->Services().SetWeb(web_.get());
  engine_->Services().SetNotifications(notifications_.get());
  engine_->Services().SetReview(review_.get());
}

HeadlessDriver::~HeadlessDriver() {
  // Behaviours may still use the services while they are destroyed.
  engine_.reset();
}

// The sink is created once: a second call returns the same recording, earlier events included.
RecordingAnalyticsSink& HeadlessDriver::RecordAnalytics() {
  if (!analytics_) analytics_ = std::make_unique<RecordingAnalyticsSink>();
  engine_->Services().SetAnalyticsSink(analytics_.get());
  return *analytics_;
}

bool HeadlessDriver::Start(int index) {
  if (!engine_->LoadSceneList(options_.sceneList)) return false;
  return engine_->LoadSceneNow(index);
}

void HeadlessDriver::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i)
    StepFrame(options_.frameSeconds);
}

// The clock advances after the frame, so code running in the first frame still reads the starting
// time.
void HeadlessDriver::StepFrame(double seconds) {
  engine_->Frame(seconds);
  virtualSeconds_ += seconds;
  clock_->Advance(seconds);
}

void HeadlessDriver::StepSeconds(double seconds) {
  // Sixty rounded steps of 1/60 can add up to slightly less than 1; the slack keeps StepSeconds(1)
  // from running a 61st frame. frameSeconds must be above zero for the loop to end.
  const double end = virtualSeconds_ + seconds - 1e-9;
  while (virtualSeconds_ < end)
    StepFrames(1);
}

ClickResult HeadlessDriver::Click(std::string_view path) {
  ViewObject* object = engine_->FindPath(path);
  if (object == nullptr) {
    engine_->GetLog().Warning("click: no object at {}", path);
    return ClickResult{ClickOutcome::NotFound, nullptr};
  }
  return engine_->GetInput().ClickObject(*object);
}

bool HeadlessDriver::Type(std::string_view path, std::string_view text) {
  ViewObject* object = engine_->FindPath(path);
  InputField* field = object != nullptr ? object->Get<InputField>() : nullptr;
  if (field == nullptr || !object->ActiveInHierarchy()) return false;
  return engine_->GetInput().TypeInto(*field, text);
}

bool HeadlessDriver::PressEnter() {
  return engine_->GetInput().PressEnter();
}

ClickResult HeadlessDriver::PressBack() {
  return engine_->GetInput().PressBack();
}

// Both events land in the same queue, so one frame delivers the press and the release.
void HeadlessDriver::Tap(Vec2 canvas) {
  engine_->GetInput().PointerDown(canvas);
  engine_->GetInput().PointerUp(canvas);
}

std::vector<std::string> HeadlessDriver::LogLines() const {
  return engine_->GetLog().Lines();
}

bool HeadlessDriver::LogContains(std::string_view fragment) const {
  return engine_->GetLog().Contains(fragment);
}

}  // namespace fenomen
