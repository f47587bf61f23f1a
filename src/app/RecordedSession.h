#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/RecordingAddress.h"
#include "platform/core/Input.h"
#include "platform/core/RecordingClock.h"

namespace fenomen {

// Input made at once between frames: a tap at a canvas point, typing into a
// field, or Enter on the focused field.
struct RecordedAction {
  bool isTap = true;
  bool isEnter = false;
  Vec2 point;
  std::string text;
  RecordingAddress field;
};

struct RecordedFrame {
  double seconds = 0;
  std::vector<Input::Event> queued;   // delivered by this frame
  std::vector<RecordedAction> after;  // made once this frame was played
};

// A recording (RecordingFile) read back whole.
struct RecordedSession {
  std::uint64_t seed = 1;
  std::string content;
  std::string frontEnd = "headless";  // or "window"
  bool dev = false;
  nlohmann::json save;  // the saved state it started from
  std::vector<RecordedAction> beforeFirstFrame;
  std::vector<RecordedFrame> frames;  // frame 1 first
  std::vector<ClockReading> clock;    // in the order they were taken
  bool ended = false;                 // it has its last line
  bool quit = false;                  // and the engine quit at the end

  // False, with `error` naming the file, the line and the reason, on a fault.
  static bool Read(const std::filesystem::path& file, RecordedSession& session, std::string& error);
};

}  // namespace fenomen
