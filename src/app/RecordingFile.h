#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/InputRecorder.h"

namespace fenomen {

class Engine;
class LocalClock;
class RecordingClock;
struct ClockReading;

// Records a session as it plays, for `fenomen replay`: one JSON object a
// line, written as things happen (a crash keeps all but the last frame).
//   {"format": "fenomen-recording", "version": 1, "seed": 7, "content":
//    "fnv1a64:...", "frontEnd": "window", "dev": false, "save": {exported}}
//   {"frame": 1, "dt": 0.0166}                  each frame and its length
//   {"frame": 1, "input": "down", "x": 10, "y": -300}   a queued input
//   {"frame": 4, "tap": [0, -700]}              a tap made between frames
//   {"frame": 4, "type": "Ana", "field": {...}} typing made between frames
//   {"frame": 4, "now": [2026, 1, 1, 0, 0, 0]}  a reading of the local clock
//   {"frame": 4, "unix": 1767225600}
//   {"end": 900, "quit": true}                  the session ended (and quit)
// The save is the saved state as the session found it.
class RecordingFile : public InputRecorder {
 public:
  RecordingFile(Engine& engine, std::string frontEnd, bool dev);
  // Unplugs itself from the engine.
  ~RecordingFile() override;
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  // Writes the header and starts listening to the engine's input and its
  // local clock. Call before the first scene is built. False, with `error`,
  // when the file cannot be written.
  bool Start(const std::filesystem::path& file, const std::filesystem::path& assetsDir,
             std::string& error);
  // The last line; `quit` when the engine ran its quit. Unplugs.
  void Finish(bool quit);

  void FrameStarted(std::uint64_t frame, double seconds) override;
  void Delivered(std::uint64_t frame, const Input::Event& event) override;
  void TappedNow(std::uint64_t frame, Vec2 canvas) override;
  void TypedNow(std::uint64_t frame, InputField& field, std::string_view text) override;
  void EnteredNow(std::uint64_t frame) override;

 private:
  void Line(const std::string& json);
  void ClockRead(const ClockReading& reading);
  void Unplug();

  Engine& engine_;
  std::string frontEnd_;
  bool dev_;
  std::filesystem::path path_;
  std::ofstream out_;
  std::unique_ptr<RecordingClock> clock_;
  LocalClock* inner_ = nullptr;
  bool plugged_ = false;
  bool failed_ = false;
};

}  // namespace fenomen
