#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/AnimationState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Image;
class Registry;
class Text;

// The animation controller: named states from data (keyframed tracks on the
// object and its children, events that call operations on this object) and
// one state playing at a time, on scaled game time.
//
// - On enable the default state starts from 0, so a hidden panel that is
//   shown again replays its opening.
// - Play(name) starts that state from 0; asking for the state that is already
//   playing (looping, or not yet at its end) changes nothing, like Unity's
//   Animator.Play. A state that has ended plays again. Restart() always
//   starts the current state over.
// - A non-looping state holds its last frame when it ends; a looping one
//   wraps. An event fires each time playback passes its time (an event at 0
//   right after the state starts, and again on every loop).
// - Speed 0 (or a disabled animator, or an inactive object) stops playback
//   where it is.
class Animator : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Animator();

  AnimationStates states;
  std::string defaultState;
  float speed = 1;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Operations. An unknown state is logged and changes nothing.
  void Play(const std::string& state);
  void Restart();
  // Negative speeds read as 0.
  void SetSpeed(float value);
  void Enable(int on) { SetEnabled(on != 0); }

  // "" before any state has played.
  const std::string& CurrentState() const;
  // Seconds into the current state (within the current loop).
  double StateTime() const { return time_; }
  // A state is running: looping, or not yet at its end, and speed above 0.
  bool IsPlaying() const;
  // Playing, or a freshly started state whose first frame is not yet shown.
  bool NeedsUpdate() const { return IsPlaying() || fresh_; }

  // Advances playback by `dt` seconds of scaled time (the AnimationSystem
  // calls this once a frame for every active, enabled animator).
  void Advance(double dt);

 private:
  // What each track of the current state drives, found when the state starts.
  struct Binding {
    Ref<ViewObject> object;
    Ref<Image> image;
    Ref<Text> text;
  };

  void Begin(int index);
  // Fires the events with from < time <= to (from <= time when `withFrom`).
  // False when an event changed things so playback must stop this frame.
  bool FireEvents(double from, double to, bool withFrom);
  void ApplyPose(double t);

  int current_ = -1;
  double time_ = 0;
  bool finished_ = false;
  bool fresh_ = false;
  // Bumped on every start, so a running pass notices a Play from an event.
  std::uint64_t serial_ = 0;
  std::vector<Binding> bindings_;
};

}  // namespace fenomen
