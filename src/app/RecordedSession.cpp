/*
 * Reads a recording, one JSON object per line, back into a RecordedSession. Read takes the first
 * line as the header and passes later lines to ReadLine, which adds each to the session. Order
 * carries meaning: a frame line opens a frame, and the inputs and actions after it attach to that
 * frame. Both helpers return an empty string on success or a reason, to which Read adds the file
 * and line number.
 */
#include "app/RecordedSession.h"

#include <fmt/format.h>

#include <fstream>

namespace fenomen {

namespace {

// Reads one line into the session; the reason when it is not a line it knows.
std::string ReadLine(const nlohmann::json& line, RecordedSession& s) {
  if (!line.is_object()) return "expected a JSON object";
  // The end line closes the session, so anything after it is a fault.
  if (s.ended) return "a line after the end";
  if (line.contains("end")) {
    s.ended = true;
    s.quit = line.value("quit", false);
    return {};
  }
  // The end line was handled above because it needs no frame number; the other kinds must carry
  // one.
  const auto frame = line.find("frame");
  if (frame == line.end() || !frame->is_number_unsigned()) return "no frame number";
  const auto number = frame->get<std::uint64_t>();
  const std::uint64_t played = s.frames.size();

  if (const auto dt = line.find("dt"); dt != line.end()) {
    // Frames count from 1 without gaps: after two frames, only number 3 is accepted.
    if (number != played + 1) return fmt::format("frame {} follows frame {}", number, played);
    // Zero is a valid frame time; negative numbers and NaN are refused.
    if (!dt->is_number() || !(dt->get<double>() >= 0)) return "a frame time that is not a number";
    s.frames.push_back({dt->get<double>(), {}, {}});
    return {};
  }
  if (const auto input = line.find("input"); input != line.end()) {
    Input::Event event{Input::Kind::Down, {}, {}};
    if (!input->is_string() || !Input::KindFromName(input->get<std::string>(), event.kind)) {
      return "an unknown input";
    }
    // An input carries the number of the newest frame. With no frame yet there is nothing to
    // attach it to, and frames.back() below would be undefined.
    if (number != played || played == 0) return "an input outside the frame that delivers it";
    if (event.kind == Input::Kind::Down || event.kind == Input::Kind::Up ||
        event.kind == Input::Kind::Move || event.kind == Input::Kind::Wheel) {
      // A missing key yields null here, which is not a number, so the direct lookups below run
      // only on keys that exist.
      if (!line.value("x", nlohmann::json()).is_number() ||
          !line.value("y", nlohmann::json()).is_number()) {
        return "a pointer input without x and y";
      }
      event.point = {line["x"].get<float>(), line["y"].get<float>()};
    } else if (event.kind == Input::Kind::Text || event.kind == Input::Kind::Key) {
      if (!line.value("text", nlohmann::json()).is_string()) return "a text input without text";
      event.text = line["text"].get<std::string>();
    }
    s.frames.back().queued.push_back(std::move(event));
    return {};
  }
  if (line.contains("tap") || line.contains("type") || line.contains("enter")) {
    // An action belongs after the newest frame. Number 0 means before the first frame, and such
    // actions go to beforeFirstFrame.
    if (number != played) return "an action out of its place between frames";
    RecordedAction action;
    if (line.contains("enter")) {
      action.isTap = false;
      action.isEnter = true;
    } else if (const auto tap = line.find("tap"); tap != line.end()) {
      if (!tap->is_array() || tap->size() != 2 || !(*tap)[0].is_number() ||
          !(*tap)[1].is_number()) {
        return "a tap that is not [x, y]";
      }
      action.point = {(*tap)[0].get<float>(), (*tap)[1].get<float>()};
    } else {
      // Neither "enter" nor "tap" is present here, so the outer test guarantees "type".
      // RecordedAction starts out as a tap, so the flag must be cleared.
      action.isTap = false;
      if (!line["type"].is_string()) return "typing that is not a text";
      action.text = line["type"].get<std::string>();
      if (!RecordingAddress::FromJson(line.value("field", nlohmann::json()), action.field)) {
        return "typing without the field it went to";
      }
    }
    (played == 0 ? s.beforeFirstFrame : s.frames.back().after).push_back(std::move(action));
    return {};
  }
  // Both kinds of clock reading, "now" and "unix", go into one list in file order, independent of
  // the frames.
  if (const auto now = line.find("now"); now != line.end()) {
    if (!now->is_array() || now->size() != 6) return "a clock reading that is not 6 numbers";
    for (const auto& part : *now)
      if (!part.is_number_integer()) return "a clock reading that is not 6 numbers";
    ClockReading r;
    r.local = {(*now)[0].get<int>(), (*now)[1].get<int>(), (*now)[2].get<int>(),
               (*now)[3].get<int>(), (*now)[4].get<int>(), (*now)[5].get<int>()};
    s.clock.push_back(r);
    return {};
  }
  if (const auto seconds = line.find("unix"); seconds != line.end()) {
    if (!seconds->is_number_integer()) return "a clock reading that is not a whole number";
    ClockReading r;
    r.isUnix = true;
    r.seconds = seconds->get<std::int64_t>();
    s.clock.push_back(r);
    return {};
  }
  return "a line of an unknown kind";
}

std::string ReadHeader(const nlohmann::json& h, RecordedSession& s) {
  if (!h.is_object() || h.value("format", "") != "fenomen-recording") {
    return "not a fenomen recording (its first line has no \"format\": \"fenomen-recording\")";
  }
  if (h.value("version", 0) != 1) return "a recording of another version";
  if (!h.contains("seed") || !h["seed"].is_number_unsigned()) return "no seed";
  if (!h.contains("content") || !h["content"].is_string()) return "no content hash";
  if (!h.contains("frontEnd") || (h["frontEnd"] != "window" && h["frontEnd"] != "headless")) {
    return "no front end (window or headless)";
  }
  if (!h.contains("save") || !h["save"].is_object()) return "no saved state";
  // Nothing is stored until the checks above have passed. `dev` is optional and defaults to false.
  s.seed = h["seed"].get<std::uint64_t>();
  s.content = h["content"].get<std::string>();
  s.frontEnd = h["frontEnd"].get<std::string>();
  s.dev = h.value("dev", false);
  s.save = h["save"];
  return {};
}

}  // namespace

bool RecordedSession::Read(const std::filesystem::path& file, RecordedSession& session,
                           std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = fmt::format("cannot read {}", file.string());
    return false;
  }
  // Clears what an earlier read left behind. After a later fault the session holds the lines read
  // so far, so use it only when true is returned.
  session = RecordedSession{};
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // Blank lines are still counted, so reported line numbers match the file.
    if (text.empty()) continue;
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    std::string why;
    if (line.is_discarded()) {
      // A session cut short by a crash may end in half a line.
      if (number > 1 && in.peek() == std::char_traits<char>::eof()) break;
      why = "not valid JSON";
    } else {
      why = number == 1 ? ReadHeader(line, session) : ReadLine(line, session);
    }
    if (!why.empty()) {
      error = fmt::format("{}: line {}: {}", file.string(), number, why);
      return false;
    }
  }
  if (number == 0) {
    error = fmt::format("{}: empty file", file.string());
    return false;
  }
  return true;
}

}  // namespace fenomen
