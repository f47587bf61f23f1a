/*
 * Streams a running session to disk as JSON lines. Start writes a header with the state the
 * session begins from, then hooks in as the engine's input recorder and as a wrapper round its
 * clock. From then on the engine's callbacks and clock readings each become a line through Line.
 * Finish adds the closing line and unhooks; the destructor unhooks without one, so a recording
 * lacking an end line was cut short.
 */
#include "app/RecordingFile.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ContentHash.h"
#include "app/RecordingAddress.h"
#include "app/SaveTool.h"
#include "platform/core/Engine.h"
#include "platform/core/InputField.h"
#include "platform/core/PrefStore.h"
#include "platform/core/RecordingClock.h"
#include "platform/services/PlatformServices.h"

namespace fenomen {

RecordingFile::RecordingFile(Engine& engine, std::string frontEnd, bool dev)
    : engine_(engine), frontEnd_(std::move(frontEnd)), dev_(dev) {}

RecordingFile::~RecordingFile() {
  Unplug();
}

bool RecordingFile::Start(const std::filesystem::path& file, const std::filesystem::path& assetsDir,
                          std::string& error) {
  // Hashed before the file is opened, so a failure here does not truncate an existing recording.
  const std::string content = ContentHash(assetsDir);
  if (content.empty()) {
    error = "cannot read the game's content in " + assetsDir.string();
    return false;
  }
  out_.open(file, std::ios::trunc);
  if (!out_) {
    error = "cannot write " + file.string();
    return false;
  }
  path_ = file;
  std::ostringstream warnings;
  const nlohmann::json save = SaveTool::ToJson(engine_.Store().All(), warnings);
  if (!warnings.str().empty()) engine_.GetLog().Warning("recording: {}", warnings.str());
  const nlohmann::ordered_json header = {{"format", "fenomen-recording"},
                                         {"version", 1},
                                         {"seed", engine_.Config().seed},
                                         {"content", content},
                                         {"frontEnd", frontEnd_},
                                         {"dev", dev_},
                                         {"save", save}};
  Line(header.dump());
  // A buffered write may fail only at the flush, so the stream is checked after it. Nothing is
  // plugged in yet, and a failure leaves the engine as it was.
  out_.flush();
  if (!out_) {
    error = "cannot write " + file.string();
    return false;
  }
  inner_ = &engine_.Services().Clock();
  clock_ = std::make_unique<RecordingClock>(
      *inner_, [this](const ClockReading& reading) { ClockRead(reading); });
  engine_.Services().SetClock(clock_.get());
  engine_.GetInput().SetRecorder(this);
  plugged_ = true;
  return true;
}

// Does nothing unless Start succeeded, nor on a second call. A clock set by someone else in the
// meantime stays in place.
void RecordingFile::Unplug() {
  if (!plugged_) return;
  plugged_ = false;
  engine_.GetInput().SetRecorder(nullptr);
  // Back to the clock it wrapped (null would mean the engine's default).
  if (&engine_.Services().Clock() == clock_.get()) engine_.Services().SetClock(inner_);
}

void RecordingFile::Finish(bool quit) {
  if (!plugged_) return;
  Line(nlohmann::json{{"end", engine_.GetTime().frameCount}, {"quit", quit}}.dump());
  out_.flush();
  Unplug();
}

// After the first failed write every later line is dropped, so the file has no gap in its middle
// and the error is logged once.
void RecordingFile::Line(const std::string& json) {
  if (failed_) return;
  out_ << json << '\n';
  if (!out_) {
    failed_ = true;
    engine_.GetLog().Error("recording: cannot write {}; the recording stops here", path_.string());
  }
}

void RecordingFile::FrameStarted(std::uint64_t frame, double seconds) {
  // What the last frame did is on disk before the next one runs.
  out_.flush();
  Line(nlohmann::json{{"frame", frame}, {"dt", seconds}}.dump());
}

void RecordingFile::Delivered(std::uint64_t frame, const Input::Event& event) {
  nlohmann::json line = {{"frame", frame}, {"input", Input::KindName(event.kind)}};
  // There is no default case: a kind added to Input must be given its fields here, or only its
  // name is recorded.
  switch (event.kind) {
    case Input::Kind::Down:
    case Input::Kind::Up:
    case Input::Kind::Move:
    case Input::Kind::Wheel:
      line["x"] = event.point.x;
      line["y"] = event.point.y;
      break;
    case Input::Kind::Text:
    case Input::Kind::Key:
      line["text"] = event.text;
      break;
    case Input::Kind::Backspace:
    case Input::Kind::Enter:
    case Input::Kind::Back:
      break;
  }
  // Text may hold bytes that are not valid UTF-8. A plain dump would throw on them; the replace
  // handler writes U+FFFD instead.
  Line(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void RecordingFile::EnteredNow(std::uint64_t frame) {
  Line(nlohmann::json{{"frame", frame}, {"enter", true}}.dump());
}

void RecordingFile::TappedNow(std::uint64_t frame, Vec2 canvas) {
  Line(nlohmann::json{{"frame", frame}, {"tap", {canvas.x, canvas.y}}}.dump());
}

// The field is stored by its place in the object tree at the moment of typing, which
// ReplaySession::Act looks up again.
void RecordingFile::TypedNow(std::uint64_t frame, InputField& field, std::string_view text) {
  const nlohmann::json line = {
      {"frame", frame},
      {"type", std::string(text)},
      {"field", RecordingAddress::Of(engine_, field.GetObject()).ToJson()}};
  Line(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void RecordingFile::ClockRead(const ClockReading& reading) {
  // A reading carries no frame of its own, so it is filed under the engine's current one.
  const std::uint64_t frame = engine_.GetTime().frameCount;
  if (reading.isUnix) {
    Line(nlohmann::json{{"frame", frame}, {"unix", reading.seconds}}.dump());
  } else {
    const LocalDateTime& t = reading.local;
    Line(nlohmann::json{{"frame", frame},
                        {"now", {t.year, t.month, t.day, t.hour, t.minute, t.second}}}
             .dump());
  }
}

}  // namespace fenomen
