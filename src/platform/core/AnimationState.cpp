/*
 * Reads animation states from JSON, checks them, and works out a track's value at a given time.
 * Reading goes from the states down to their tracks, keys and events, with each level passing on a
 * text prefix that tells an error message where it happened. Checks that need other objects are
 * deferred until the tree is built. The parsing code counts on Fail not returning, because the
 * lines after a check use what it has just established.
 */
#include "platform/core/AnimationState.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/core/Image.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

using nlohmann::json;

namespace {

// Keys a little past the end are rounding in hand-written data, not faults.
constexpr float kTimeSlack = 1e-4f;

// Pairs a property with its name in the data. A new property needs an entry in kProps, a case in
// ReadKeyValue, and a mention in the two messages in ReadTrack that list the names by hand.
struct PropName {
  TrackProp prop;
  std::string_view name;
};
constexpr PropName kProps[] = {
    {TrackProp::Pos, "pos"},     {TrackProp::PosX, "posX"},     {TrackProp::PosY, "posY"},
    {TrackProp::Scale, "scale"}, {TrackProp::Rot, "rot"},       {TrackProp::Color, "color"},
    {TrackProp::Fill, "fill"},   {TrackProp::Active, "active"},
};

bool ReadNumber(const json& v, float& out) {
  return JsonToFloat(v, out);
}

// Refuses keys outside the allowed list, so a misspelt optional key such as "lop" is reported
// instead of being silently ignored.
void CheckKeys(const json& object, std::initializer_list<std::string_view> allowed,
               std::string_view what, const std::string& where, FieldContext& ctx) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      std::string list;
      for (std::string_view a : allowed)
        list += (list.empty() ? "" : ", ") + std::string(a);
      ctx.Fail(fmt::format("{}unknown key \"{}\" in {} (expected {})", where, key, what, list));
    }
  }
}

// The value half of a key, in the shape its property needs.
bool ReadKeyValue(const json& v, TrackProp prop, AnimationKey& key) {
  // Fills only the slots the property uses: two for pos and scale, four for a colour, and the
  // first one for the rest. Active is stored as 1 or 0 so that it fits the same float array.
  switch (prop) {
    case TrackProp::Pos:
    case TrackProp::Scale:
      return v.is_array() && v.size() == 2 && ReadNumber(v[0], key.value[0]) &&
             ReadNumber(v[1], key.value[1]);
    case TrackProp::PosX:
    case TrackProp::PosY:
    case TrackProp::Rot:
    case TrackProp::Fill:
      return ReadNumber(v, key.value[0]);
    case TrackProp::Color: {
      Color c;
      if (!ParseColor(v, c)) return false;
      key.value[0] = c.r;
      key.value[1] = c.g;
      key.value[2] = c.b;
      key.value[3] = c.a;
      return true;
    }
    case TrackProp::Active:
      if (!v.is_boolean()) return false;
      key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
      return true;
  }
  return false;
}

// Wording for the failure message; it has to stay in step with the shapes ReadKeyValue accepts.
std::string_view ExpectedValue(TrackProp prop) {
  switch (prop) {
    case TrackProp::Pos:
    case TrackProp::Scale:
      return "[x, y]";
    case TrackProp::Color:
      return "a colour \"#rrggbb(aa)\" or [r, g, b, a]";
    case TrackProp::Active:
      return "true or false";
    default:
      return "a number";
  }
}

// The state's duration must already be read, since key times are checked against it.
void ReadTrack(const json& v, const AnimationState& state, const std::string& where,
               AnimationTrack& track, FieldContext& ctx) {
  if (!v.is_object()) {
    ctx.Fail(
        fmt::format("{}wrong value type: expected a track {{\"path\", \"prop\", \"keys\"}}, "
                    "got {}",
                    where, JsonTypeName(v)));
  }
  CheckKeys(v, {"path", "prop", "keys"}, "a track", where, ctx);
  if (const auto path = v.find("path"); path != v.end()) {
    if (!path->is_string()) {
      ctx.Fail(fmt::format("{}wrong value type: \"path\" must be text, got {}", where,
                           JsonTypeName(*path)));
    }
    track.path = path->get<std::string>();
    // The path is optional. A leading slash is refused because the deferred step looks the path up
    // from the owner.
    if (!track.path.empty() && track.path.front() == '/') {
      ctx.Fail(fmt::format("{}track path \"{}\" must be relative to the animator's object", where,
                           track.path));
    }
  }
  const auto prop = v.find("prop");
  if (prop == v.end() || !prop->is_string()) {
    ctx.Fail(
        fmt::format("{}a track needs \"prop\" (pos, posX, posY, scale, rot, color, fill, "
                    "active)",
                    where));
  }
  const std::string& propName = prop->get_ref<const std::string&>();
  const auto known = std::find_if(std::begin(kProps), std::end(kProps),
                                  [&](const PropName& p) { return p.name == propName; });
  if (known == std::end(kProps)) {
    ctx.Fail(
        fmt::format("{}unknown track property \"{}\" (expected pos, posX, posY, scale, rot, "
                    "color, fill, active)",
                    where, propName));
  }
  // Set before the keys are read, because the property decides what shape their values must have.
  track.prop = known->prop;

  const auto keys = v.find("keys");
  if (keys == v.end() || !keys->is_array() || keys->empty()) {
    ctx.Fail(fmt::format("{}a track needs \"keys\": a list of [time, value]", where));
  }
  track.keys.clear();
  track.keys.reserve(keys->size());
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const json& k = (*keys)[i];
    if (!k.is_array() || k.size() != 2) {
      ctx.Fail(fmt::format("{}key {}: expected [time, value], got {}", where, i, JsonSnippet(k)));
    }
    AnimationKey key;
    if (!ReadNumber(k[0], key.time) || key.time < 0) {
      ctx.Fail(
          fmt::format("{}key {}: time must be a number >= 0, got {}", where, i, JsonSnippet(k[0])));
    }
    // Equal times are allowed and make a sudden change. With keys (0, 0), (1, 5), (1, 9) and (2,
    // 9), the value climbs towards 5 just before 1 s and is 9 from 1 s on.
    if (!track.keys.empty() && key.time < track.keys.back().time) {
      ctx.Fail(fmt::format("{}keys must be sorted by time (key {} at {} comes after {})", where, i,
                           key.time, track.keys.back().time));
    }
    // With a duration of 1 s, a key at 1.00005 passes and one at 1.001 fails. An accepted key
    // keeps its time as written, even slightly past the end.
    if (key.time > state.duration + kTimeSlack) {
      ctx.Fail(fmt::format("{}key {} at {} s is past the state's duration of {} s", where, i,
                           key.time, state.duration));
    }
    if (!ReadKeyValue(k[1], track.prop, key)) {
      ctx.Fail(fmt::format("{}key {}: \"{}\" needs {}, got {}", where, i, propName,
                           ExpectedValue(track.prop), JsonSnippet(k[1])));
    }
    track.keys.push_back(key);
  }
}

void ReadEvents(const json& v, AnimationState& state, const std::string& where, FieldContext& ctx) {
  if (!v.is_array()) {
    ctx.Fail(fmt::format("{}wrong value type: \"events\" must be a list, got {}", where,
                         JsonTypeName(v)));
  }
  // A light record to sort in place of the events themselves. It points into the JSON being read,
  // so it is valid only during this call. The sort is stable, which keeps events with the same
  // time in the order they were written.
  struct Pending {
    float time;
    const json* event;
  };
  std::vector<Pending> pending;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const json& e = v[i];
    const std::string at = fmt::format("{}event {}: ", where, i);
    if (!e.is_object()) {
      ctx.Fail(fmt::format("{}wrong value type: expected {{\"time\", \"op\", \"arg\"}}, got {}", at,
                           JsonTypeName(e)));
    }
    CheckKeys(e, {"time", "op", "arg"}, "an event", at, ctx);
    float time = 0;
    const auto t = e.find("time");
    if (t == e.end() || !ReadNumber(*t, time) || time < 0) {
      ctx.Fail(fmt::format("{}an event needs \"time\": a number >= 0", at));
    }
    if (time > state.duration + kTimeSlack) {
      ctx.Fail(fmt::format("{}time {} s is past the state's duration of {} s", at, time,
                           state.duration));
    }
    const auto op = e.find("op");
    if (op == e.end() || !op->is_string() || op->get_ref<const std::string&>().empty()) {
      ctx.Fail(fmt::format("{}an event needs \"op\": \"Operation\" or \"Type.Operation\"", at));
    }
    // A time within the slack is pulled back to the end, so no event lies past the duration:
    // 2.00005 in a 2 s state becomes 2.
    pending.push_back({std::min(time, state.duration), &e});
  }
  // Sorted before the calls are read: their deferred steps keep the addresses.
  std::stable_sort(pending.begin(), pending.end(),
                   [](const Pending& a, const Pending& b) { return a.time < b.time; });
  state.events.clear();
  state.events.resize(pending.size());
  for (std::size_t i = 0; i < pending.size(); ++i) {
    state.events[i].time = pending[i].time;
    // No target: events call operations on the animator's own object.
    json call = {{"op", (*pending[i].event)["op"]}};
    if (const auto arg = pending[i].event->find("arg"); arg != pending[i].event->end()) {
      call["arg"] = *arg;
    }
    FieldCodec<Call>::Read(call, state.events[i].call, ctx);
  }
}

// The order matters: duration comes first, because the loop check, the tracks and the events all
// depend on it.
void ReadState(const std::string& name, const json& v, AnimationState& state, FieldContext& ctx) {
  const std::string where = fmt::format("state \"{}\": ", name);
  if (name.empty()) ctx.Fail("a state needs a name");
  if (!v.is_object()) {
    ctx.Fail(
        fmt::format("{}wrong value type: expected {{\"duration\", \"loop\", \"tracks\", "
                    "\"events\"}}, got {}",
                    where, JsonTypeName(v)));
  }
  CheckKeys(v, {"duration", "loop", "tracks", "events"}, "a state", where, ctx);
  state.name = name;
  const auto duration = v.find("duration");
  if (duration == v.end() || !ReadNumber(*duration, state.duration) || state.duration < 0) {
    ctx.Fail(fmt::format("{}a state needs \"duration\": a number of seconds >= 0", where));
  }
  if (const auto loop = v.find("loop"); loop != v.end()) {
    if (!loop->is_boolean()) {
      ctx.Fail(fmt::format("{}wrong value type: \"loop\" must be true or false, got {}", where,
                           JsonTypeName(*loop)));
    }
    state.loop = loop->get<bool>();
  }
  // A duration of 0 is accepted only for a state that does not loop, as a loop of no length has
  // nothing to repeat over.
  if (state.loop && state.duration <= 0) {
    ctx.Fail(fmt::format("{}a looping state needs a duration above 0", where));
  }
  if (const auto tracks = v.find("tracks"); tracks != v.end()) {
    if (!tracks->is_array()) {
      ctx.Fail(fmt::format("{}wrong value type: \"tracks\" must be a list, got {}", where,
                           JsonTypeName(*tracks)));
    }
    state.tracks.resize(tracks->size());
    for (std::size_t i = 0; i < tracks->size(); ++i) {
      ReadTrack((*tracks)[i], state, fmt::format("state \"{}\", track {}: ", name, i),
                state.tracks[i], ctx);
    }
  }
  if (const auto events = v.find("events"); events != v.end())
    ReadEvents(*events, state, where, ctx);
}

}  // namespace

// Writes four floats to out, whatever the property, so the caller must provide room for them; with
// no keys, out is left untouched. Times outside the keys hold the nearest end value. With keys (0,
// 10) and (2, 20), t = 0.5 gives f = 0.25 and a value of 12.5, while t = 3 gives 20.
void AnimationTrack::Sample(float t, float* out) const {
  if (keys.empty()) return;
  const AnimationKey* a = &keys.front();
  const AnimationKey* b = a;
  if (t >= keys.back().time) {
    a = b = &keys.back();
  } else if (t > keys.front().time) {
    // Finds the first key strictly later than t. The tests above ensure that it exists and is not
    // the first key, so stepping back one is valid. As b is later than t and a is not, the
    // division below cannot be by zero.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), t,
                         [](float time, const AnimationKey& k) { return time < k.time; });
    b = &*next;
    a = &*(next - 1);
  }
  // Active never blends: it holds the earlier key's value until the next key's time is reached.
  if (a == b || prop == TrackProp::Active) {
    std::copy(a->value, a->value + 4, out);
    return;
  }
  const float f = (t - a->time) / (b->time - a->time);
  for (int i = 0; i < 4; ++i)
    out[i] = Lerp(a->value[i], b->value[i], f);
}

// The match is exact, including case; -1 means that no state has the name.
int AnimationStates::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void FieldCodec<AnimationStates>::Read(const json& v, AnimationStates& out, FieldContext& ctx) {
  if (!v.is_object()) {
    ctx.Fail(fmt::format("wrong value type: expected states {{\"Name\": {{...}}}}, got {}",
                         JsonTypeName(v)));
  }
  // Sized first: deferred steps keep the address of each state and track.
  out.states.clear();
  out.states.resize(v.size());
  // The JSON object iterates in name order, so a state's index need not follow the written order:
  // "Walk" written before "Idle" still comes second.
  std::size_t index = 0;
  for (const auto& [name, state] : v.items())
    ReadState(name, state, out.states[index++], ctx);

  // The deferred steps capture indices and a reference to out, so out must stay alive and keep its
  // states until they have run.
  for (std::size_t s = 0; s < out.states.size(); ++s) {
    for (std::size_t t = 0; t < out.states[s].tracks.size(); ++t) {
      // Paths resolve once the whole tree exists.
      ctx.Defer([&out, s, t](FieldContext& c) {
        const AnimationState& state = out.states[s];
        const AnimationTrack& track = state.tracks[t];
        const std::string where = fmt::format("state \"{}\", track {}: ", state.name, t);
        ViewObject* target = c.Owner().Find(track.path);
        if (target == nullptr) {
          c.Fail(fmt::format("{}dangling reference: no object \"{}\" under {}", where, track.path,
                             c.Owner().Path()));
        }
        // A colour track works on an Image or a Text, a fill track needs an Image, and the other
        // properties ask only that the object exists.
        const bool hasImage = target->Get<Image>() != nullptr;
        if (track.prop == TrackProp::Color && !hasImage && target->Get<Text>() == nullptr) {
          c.Fail(fmt::format("{}dangling reference: {} has no Image or Text for a \"color\" track",
                             where, target->Path()));
        }
        if (track.prop == TrackProp::Fill && !hasImage) {
          c.Fail(fmt::format("{}dangling reference: {} has no Image for a \"fill\" track", where,
                             target->Path()));
        }
      });
    }
  }
  // Deferred as well, because defaultState points to a string held outside the states, which may
  // not have been read yet. A null pointer or an empty name skips the check.
  ctx.Defer([&out](FieldContext& c) {
    if (out.defaultState == nullptr || out.defaultState->empty()) return;
    if (out.IndexOf(*out.defaultState) >= 0) return;
    std::string names;
    for (const auto& s : out.states)
      names += (names.empty() ? "" : ", ") + s.name;
    c.Fail(
        fmt::format("unknown default state \"{}\" (the states are: {})", *out.defaultState, names));
  });
}

}  // namespace fenomen
