#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Call.h"
#include "platform/core/FieldCodec.h"

namespace fenomen {

// What an animation track drives on its object.
enum class TrackProp {
  Pos,     // local position [x, y]
  PosX,    // local x
  PosY,    // local y
  Scale,   // local scale [x, y]
  Rot,     // local rotation, degrees
  Color,   // the Image's colour, else the Text's
  Fill,    // the Image's fill amount
  Active,  // the object's own active flag; steps, never blends
};

struct AnimationKey {
  float time = 0;
  float value[4] = {};  // x, y / r, g, b, a / one number / 1 or 0 for active
};

// Keys on one property of one object under the animator.
struct AnimationTrack {
  std::string path;  // relative to the animator's object; "" = that object
  TrackProp prop = TrackProp::Pos;
  std::vector<AnimationKey> keys;  // at least one, sorted by time

  // The value at time t: linear between keys (Active holds the earlier key),
  // the first key's value before it and the last one's after it.
  void Sample(float t, float* out) const;
};

// An operation called on the animator's own object when playback passes `time`.
struct AnimationEvent {
  float time = 0;
  Call call;
};

struct AnimationState {
  std::string name;
  float duration = 0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time
};

// An animator's named states, read from its "states" field:
//   "states": {"Idle": {"duration": 1, "loop": true,
//                       "tracks": [{"path": "Girl", "prop": "scale",
//                                   "keys": [[0, [1, 1]], [0.5, [1.05, 1.05]], [1, [1, 1]]]}],
//                       "events": [{"time": 1, "op": "FenomenManager.Note", "arg": 3}]}}
// Track properties: pos, posX, posY, scale, rot, color, fill, active.
struct AnimationStates {
  std::vector<AnimationState> states;
  // The owner's default state name, checked against the states at load.
  const std::string* defaultState = nullptr;

  // -1 when there is no such state.
  int IndexOf(std::string_view name) const;
};

// Every fault (shape, unknown property, unsorted keys, a path that does not
// resolve, an event operation the object lacks) is a SceneDataError at load.
template <>
struct FieldCodec<AnimationStates> {
  static constexpr std::string_view kKind = "animation states";
  static void Read(const nlohmann::json& v, AnimationStates& out, FieldContext& ctx);
};

}  // namespace fenomen
