/*
 * Plays one keyframed state at a time and writes its sampled values into view objects. Begin
 * selects a state, resets the clock and resolves the tracks' targets; Advance then moves the
 * clock, fires the events it passes through FireEvents and finally calls ApplyPose. Events and
 * activation changes can run code that re-enters this animator, so both passes hold a Ref to it
 * and compare serial_ with the value they started with, stopping when either shows a change.
 */
#include "platform/core/Animator.h"

#include <cmath>

#include "platform/core/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

namespace {
// A tiny looping state and a long frame must not spin for ever.
constexpr int kMaxLoopsPerFrame = 1000;
}  // namespace

Animator::Animator() {
  states.defaultState = &defaultState;
}

void Animator::Awake() {
  // Written as a negated comparison so that NaN is caught along with negative speeds.
  if (!(speed >= 0)) {
    GetLog().Warning("{}: Animator speed {} read as 0", GetObject().Path(), speed);
    speed = 0;
  }
  if (!defaultState.empty() && states.IndexOf(defaultState) < 0) {
    GetLog().Warning("{}: Animator has no default state \"{}\"", GetObject().Path(), defaultState);
  }
  GetEngine().Animations().Add(*this);
}

void Animator::OnEnable() {
  const int index = states.IndexOf(defaultState);
  if (index >= 0) Begin(index);
}

void Animator::OnDestroy() {
  GetEngine().Animations().Remove(*this);
}

void Animator::Play(const std::string& state) {
  const int index = states.IndexOf(state);
  if (index < 0) {
    GetLog().Warning("{}: Animator has no state \"{}\"; Play ignored", GetObject().Path(), state);
    return;
  }
  // Tests finished_ rather than IsPlaying(), so asking again for a state frozen at speed 0 does
  // not rewind it.
  if (index == current_ && !finished_) return;
  Begin(index);
}

void Animator::Restart() {
  if (current_ >= 0) {
    Begin(current_);
    return;
  }
  if (const int index = states.IndexOf(defaultState); index >= 0) Begin(index);
}

void Animator::SetSpeed(float value) {
  speed = value > 0 ? value : 0;
}

// Returns a reference, so the "no state" answer needs a string that outlives the call.
const std::string& Animator::CurrentState() const {
  static const std::string kNone;
  return current_ >= 0 ? states.states[current_].name : kNone;
}

bool Animator::IsPlaying() const {
  return current_ >= 0 && !finished_ && speed > 0;
}

// Needs a valid index into states.states. bindings_ is rebuilt parallel to the state's tracks, so
// track i always uses binding i. Nothing is posed here: fresh_ leaves the first pose and any
// events at 0 to the next Advance.
void Animator::Begin(int index) {
  current_ = index;
  time_ = 0;
  finished_ = false;
  fresh_ = true;
  ++serial_;
  const AnimationState& state = states.states[index];
  bindings_.assign(state.tracks.size(), Binding{});
  for (std::size_t i = 0; i < state.tracks.size(); ++i) {
    const AnimationTrack& track = state.tracks[i];
    ViewObject* o = GetObject().Find(track.path);
    if (o == nullptr) continue;  // removed since the load: the track rests
    Binding& b = bindings_[i];
    b.object = Ref<ViewObject>(o);
    if (track.prop == TrackProp::Color || track.prop == TrackProp::Fill) {
      b.image = Ref<Image>(o->Get<Image>());
      // Text is looked up only when the object has no Image, so an Image wins when both are
      // present.
      if (track.prop == TrackProp::Color && !b.image) b.text = Ref<Text>(o->Get<Text>());
    }
  }
}

bool Animator::FireEvents(double from, double to, bool withFrom) {
  const AnimationState& state = states.states[current_];
  Engine& engine = GetEngine();
  const Ref<Animator> self(this);
  const std::uint64_t serial = serial_;
  for (const AnimationEvent& e : state.events) {
    const double t = e.time;
    // Events are sorted by time, so no later one can be due either.
    if (t > to) break;
    if (t < from || (t == from && !withFrom)) continue;
    time_ = t;  // an operation that asks sees the event's time
    // Read before the call, so that only a load requested by this event stops playback, not one
    // that was already waiting.
    const bool loadWasPending = engine.HasPendingSceneLoad();
    e.call.Invoke(engine);
    // The operation may have destroyed this object, loaded a scene, played
    // another state or switched this animator off: stop here.
    if (!self || serial_ != serial || !IsActiveAndEnabled() || GetObject().IsDestroyed() ||
        (!loadWasPending && engine.HasPendingSceneLoad())) {
      return false;
    }
  }
  return true;
}

// When FireEvents returns false, this returns without touching time_ or the pose, because a Play
// from the event has already set both up for the new state.
void Animator::Advance(double dt) {
  if (current_ < 0 || (finished_ && !fresh_)) return;
  const AnimationState& state = states.states[current_];
  bool withFrom = fresh_;
  fresh_ = false;
  const double step = dt * speed;
  if (!(step > 0)) {
    if (withFrom) ApplyPose(time_);  // the first frame shows even when frozen
    return;
  }
  const double duration = state.duration;
  double t = time_;
  double remaining = step;
  for (int loops = 0;; ++loops) {
    const double end = t + remaining;
    // With duration 1, time 0.9 and step 0.3, end is 1.2: the events in (0.9, 1] fire, 0.2
    // remains, and a looping state goes round again from 0, firing [0, 0.2] and settling at 0.2.
    // Landing exactly on the end also wraps, so the events at 0 fire in the same frame.
    if (end < duration) {
      if (!FireEvents(t, end, withFrom)) return;
      t = end;
      break;
    }
    if (!FireEvents(t, duration, withFrom)) return;
    if (!state.loop) {
      t = duration;
      finished_ = true;
      break;
    }
    // The end of one loop is the start of the next: its events at 0 fire now.
    remaining = end - duration;
    t = 0;
    withFrom = true;
    // Past the cap the leftover time is folded into one loop, and the events of the skipped loops
    // do not fire.
    if (loops >= kMaxLoopsPerFrame) {
      t = std::fmod(remaining, duration);
      break;
    }
  }
  time_ = t;
  ApplyPose(t);
}

void Animator::ApplyPose(double t) {
  const AnimationState& state = states.states[current_];
  const Ref<Animator> self(this);
  const std::uint64_t serial = serial_;
  const auto at = static_cast<float>(t);
  for (std::size_t i = 0; i < state.tracks.size(); ++i) {
    // Switching an object on or off runs lifecycle code that may play
    // another state or destroy this one.
    if (!self || serial_ != serial || i >= bindings_.size()) return;
    const AnimationTrack& track = state.tracks[i];
    const Binding& b = bindings_[i];
    ViewObject* o = b.object.Get();
    if (o == nullptr) continue;
    float v[4] = {};
    track.Sample(at, v);
    switch (track.prop) {
      case TrackProp::Pos:
        o->localPosition = {v[0], v[1]};
        break;
      case TrackProp::PosX:
        o->localPosition.x = v[0];
        break;
      case TrackProp::PosY:
        o->localPosition.y = v[0];
        break;
      case TrackProp::Scale:
        o->localScale = {v[0], v[1]};
        break;
      case TrackProp::Rot:
        o->localRotation = v[0];
        break;
      case TrackProp::Color:
        if (Image* image = b.image.Get()) {
          image->color = {v[0], v[1], v[2], v[3]};
        } else if (Text* text = b.text.Get()) {
          text->color = {v[0], v[1], v[2], v[3]};
        }
        break;
      case TrackProp::Fill:
        if (Image* image = b.image.Get()) image->SetFill(v[0]);
        break;
      case TrackProp::Active: {
        // Active keys hold 1 or 0, so the midpoint separates them. SetActive is called only on a
        // real change, which keeps lifecycle code from running every frame.
        const bool on = v[0] > 0.5f;
        if (o->ActiveSelf() != on) o->SetActive(on);
        break;
      }
    }
  }
}

// The "SetEnabled" operation goes through Enable, which takes an int; a true or false in a call's
// data arrives there as 1 or 0.
void Animator::Bind(Registry& registry) {
  registry.Add<Animator>("Animator")
      .Field("states", &Animator::states)
      .Field("defaultState", &Animator::defaultState)
      .Field("speed", &Animator::speed)
      .Op("Play", &Animator::Play)
      .Op("Restart", &Animator::Restart)
      .Op("SetSpeed", &Animator::SetSpeed)
      .Op("SetEnabled", &Animator::Enable);
}

}  // namespace fenomen
