#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace fenomen {

class InputField;

// Listens to Input (Input::SetRecorder): everything a session's replay needs
// to feed the engine the same input at the same moments. `frame` is the
// engine's frame count when it happened: the frame being played for the
// queued events, the frames already played for what is done at once.
class InputRecorder {
 public:
  virtual ~InputRecorder() = default;
  // Frame `frame` starts, `seconds` long (after the engine's clamp).
  virtual void FrameStarted(std::uint64_t frame, double seconds) = 0;
  // A queued event, as the frame delivers it.
  virtual void Delivered(std::uint64_t frame, const Input::Event& event) = 0;
  // A tap made at once between frames (a headless click).
  virtual void TappedNow(std::uint64_t frame, Vec2 canvas) = 0;
  // Typing made at once into a field between frames (focus, then the text).
  virtual void TypedNow(std::uint64_t frame, InputField& field, std::string_view text) = 0;
  // Enter pressed at once on the focused field between frames.
  virtual void EnteredNow(std::uint64_t frame) = 0;
};

}  // namespace fenomen
