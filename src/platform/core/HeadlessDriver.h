#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"

namespace fenomen {

class FixedClock;
class InputField;
class LogHaptics;
class RecordingAnalyticsSink;
class RecordingReview;
class RecordingWebOpener;
class SilentAudio;
class StoredNotifications;

struct HeadlessOptions {
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;
  std::filesystem::path sceneList;  // default: assetsDir / "scenes.json"
  std::uint64_t seed = 1;
  double frameSeconds = 1.0 / 60.0;
  bool logToFile = true;
  bool scratchSave = false;  // a save nobody keeps: see PrefStoreOptions::scratch
};

// Runs a scene list without a window on a virtual clock at a fixed frame
// time. Tests and the autoplay command step frames or seconds, click objects
// by path through the normal input dispatch, type into fields, and read
// objects, stored keys and log lines.
class HeadlessDriver {
 public:
  HeadlessDriver(const Registry& registry, HeadlessOptions options);
  ~HeadlessDriver();

  Engine& GetEngine() { return *engine_; }
  PrefStore& Store() { return engine_->Store(); }
  SilentAudio& Audio() { return *audio_; }
  LogHaptics& Haptics() { return *haptics_; }
  FixedClock& Clock() { return *clock_; }
  RecordingWebOpener& Web() { return *web_; }
  // Sends the analytics events to a recording kept by the driver from now on
  // (instead of the engine's file or log) and returns it.
  RecordingAnalyticsSink& RecordAnalytics();
  // The schedule in the data folder (nothing pops up) and the review flow
  // that completes on the next frame.
  StoredNotifications& Notifications() { return *notifications_; }
  RecordingReview& Review() { return *review_; }

  // Reads the scene list and builds scene `index`. False (and a log line)
  // when the list or the scene cannot be loaded.
  bool Start(int index = 0);

  void StepFrames(int frames);
  // One frame of `seconds` instead of the fixed frame time (a replayed
  // window session's frames vary).
  void StepFrame(double seconds);
  // Steps whole frames until at least `seconds` of virtual time went by.
  void StepSeconds(double seconds);
  // Steps frames until `done` holds or `maxSeconds` of virtual time passed;
  // true when it held.
  template <typename Pred>
  bool StepUntil(Pred done, double maxSeconds) {
    const double end = virtualSeconds_ + maxSeconds;
    while (!done()) {
      if (virtualSeconds_ >= end) return false;
      StepFrames(1);
    }
    return true;
  }
  double VirtualSeconds() const { return virtualSeconds_; }

  // Clicks the object at `path` ("/Canvas/Right") through the input dispatch.
  ClickResult Click(std::string_view path);
  // Focuses the field at `path` and types `text` as the keyboard would.
  bool Type(std::string_view path, std::string_view text);
  // Enter now: the focused field submits; false when none has the focus.
  bool PressEnter();
  // The back key now: the topmost back target is tapped through the input
  // dispatch; NotFound when there is none (a window would quit then).
  ClickResult PressBack();
  // A tap at a canvas point, delivered with the next frame as a player's is.
  void Tap(Vec2 canvas);

  ViewObject* Find(std::string_view path) const { return engine_->FindPath(path); }
  std::vector<std::string> LogLines() const;
  bool LogContains(std::string_view fragment) const;

 private:
  HeadlessOptions options_;
  std::unique_ptr<SilentAudio> audio_;
  std::unique_ptr<LogHaptics> haptics_;
  std::unique_ptr<FixedClock> clock_;
  std::unique_ptr<RecordingWebOpener> web_;
  std::unique_ptr<RecordingAnalyticsSink> analytics_;
  std::unique_ptr<StoredNotifications> notifications_;
  std::unique_ptr<RecordingReview> review_;
  std::unique_ptr<Engine> engine_;
  double virtualSeconds_ = 0;
};

}  // namespace fenomen
