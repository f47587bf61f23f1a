/*
 * Keeps tweens in reusable slots and moves each from a start value to an end value as time passes.
 * A create method fills a slot and returns a handle with its number and generation. Update counts
 * down the delay, has Begin read the start value, then eases between the two values and writes
 * through Apply, until Finish sets the last value, frees the slot and calls back. Getters, setters
 * and completion callbacks may create or kill tweens, which can move slots_ or free the current
 * slot, so code that goes on after such a call fetches the tween again and checks its generation.
 */
#include "platform/core/Tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

namespace {
// NaN and negative durations play as instant tweens.
float SafeDuration(float seconds) {
  // NaN fails the comparison, so it takes the 0 branch too.
  return seconds > 0 ? seconds : 0;
}
}  // namespace

Tweens::Tweens(Engine& engine) : engine_(engine) {
  slots_.reserve(256);
  freeSlots_.reserve(256);
}

Tweens::~Tweens() = default;

// --- creating -----------------------------------------------------------------

TweenHandle Tweens::Create(Prop prop, ViewObject* view, Ref<Object> target, bool hasTarget,
                           float duration) {
  std::uint32_t slot = 0;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Tween& t = slots_[slot];
  // The generation outlives the reset below. Going back to 1 would let a handle to an earlier
  // tween in this slot match the new one.
  const std::uint32_t generation = t.generation;
  t = Tween{};
  t.generation = generation;
  t.live = true;
  t.prop = prop;
  t.view = view;
  t.hasTarget = hasTarget;
  // Read before the next line moves `target` away.
  t.key = target.Get();
  t.target = std::move(target);
  t.duration = SafeDuration(duration);
  // Update raises the serial before its loop, so serials seen there start at 1 and a 0 here never
  // matches: a tween made between updates plays in the next one.
  t.born = updating_ ? updateSerial_ : 0;
  ++active_;
  return TweenHandle(this, slot, generation);
}

TweenHandle Tweens::CreateObjectTween(Prop prop, ViewObject& view, float x, float y,
                                      float duration) {
  TweenHandle h = Create(prop, &view, Ref<Object>(view), true, duration);
  Tween& t = slots_[h.slot_];
  t.to[0] = x;
  t.to[1] = y;
  return h;
}

TweenHandle Tweens::CreateCustom(Ref<Object> owner, bool hasOwner,
                                 std::shared_ptr<const Custom> custom, float duration) {
  TweenHandle h = Create(Prop::Custom, nullptr, std::move(owner), hasOwner, duration);
  slots_[h.slot_].custom = std::move(custom);
  return h;
}

TweenHandle Tweens::MoveLocal(ViewObject& target, Vec2 to, float duration) {
  return CreateObjectTween(Prop::Local, target, to.x, to.y, duration);
}
TweenHandle Tweens::MoveLocalX(ViewObject& target, float to, float duration) {
  return CreateObjectTween(Prop::LocalX, target, to, 0, duration);
}
TweenHandle Tweens::MoveLocalY(ViewObject& target, float to, float duration) {
  return CreateObjectTween(Prop::LocalY, target, to, 0, duration);
}
TweenHandle Tweens::Move(ViewObject& target, Vec2 to, float duration) {
  return CreateObjectTween(Prop::World, target, to.x, to.y, duration);
}
TweenHandle Tweens::MoveX(ViewObject& target, float to, float duration) {
  return CreateObjectTween(Prop::WorldX, target, to, 0, duration);
}
TweenHandle Tweens::MoveY(ViewObject& target, float to, float duration) {
  return CreateObjectTween(Prop::WorldY, target, to, 0, duration);
}
TweenHandle Tweens::Scale(ViewObject& target, Vec2 to, float duration) {
  return CreateObjectTween(Prop::Scale, target, to.x, to.y, duration);
}
TweenHandle Tweens::Scale(ViewObject& target, float to, float duration) {
  return CreateObjectTween(Prop::Scale, target, to, to, duration);
}
TweenHandle Tweens::Rotate(ViewObject& target, float toDegrees, float duration) {
  return CreateObjectTween(Prop::Rotation, target, toDegrees, 0, duration);
}

TweenHandle Tweens::To(Ref<Object> owner, std::function<float()> get,
                       std::function<void(float)> set, float to, float duration) {
  // The empty handle returned here has no owner, so calls chained onto it do nothing.
  if (!get || !set) {
    engine_.GetLog().Warning("tween: To needs a getter and a setter; nothing tweened");
    return {};
  }
  auto custom = std::make_shared<Custom>();
  custom->capture = [get = std::move(get)](float* out) { out[0] = get(); };
  custom->apply = [set = std::move(set)](const float* v) { set(v[0]); };
  // Noted before `owner` is moved. It tells a tween that never had an owner, which runs to its
  // end, from one whose owner has died, which is dropped.
  const bool hasOwner = static_cast<bool>(owner);
  TweenHandle h = CreateCustom(std::move(owner), hasOwner, std::move(custom), duration);
  slots_[h.slot_].to[0] = to;
  return h;
}

TweenHandle Tweens::ToColor(Ref<Object> owner, std::function<Color()> get,
                            std::function<void(const Color&)> set, const Color& to,
                            float duration) {
  if (!get || !set) {
    engine_.GetLog().Warning("tween: ToColor needs a getter and a setter; nothing tweened");
    return {};
  }
  auto custom = std::make_shared<Custom>();
  custom->capture = [get = std::move(get)](float* out) {
    const Color c = get();
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
  };
  custom->apply = [set = std::move(set)](const float* v) { set(Color{v[0], v[1], v[2], v[3]}); };
  const bool hasOwner = static_cast<bool>(owner);
  TweenHandle h = CreateCustom(std::move(owner), hasOwner, std::move(custom), duration);
  Tween& t = slots_[h.slot_];
  t.to[0] = to.r;
  t.to[1] = to.g;
  t.to[2] = to.b;
  t.to[3] = to.a;
  return h;
}

TweenHandle Tweens::Value(float from, float to, float duration, std::function<void(float)> onUpdate,
                          Ref<Object> owner) {
  if (!onUpdate) {
    engine_.GetLog().Warning("tween: Value needs an update callback; nothing tweened");
    return {};
  }
  auto custom = std::make_shared<Custom>();
  custom->apply = [onUpdate = std::move(onUpdate)](const float* v) { onUpdate(v[0]); };
  const bool hasOwner = static_cast<bool>(owner);
  TweenHandle h = CreateCustom(std::move(owner), hasOwner, std::move(custom), duration);
  Tween& t = slots_[h.slot_];
  // Without a capture function Begin reads nothing, so this start value stands.
  t.from[0] = from;
  t.to[0] = to;
  return h;
}

// --- finding and killing ------------------------------------------------------

Tweens::Tween* Tweens::Find(TweenHandle handle) {
  if (handle.owner_ != this || handle.slot_ >= slots_.size()) return nullptr;
  Tween& t = slots_[handle.slot_];
  // Free raises the generation, so a handle to an ended tween fails here even when its slot is in
  // use again.
  return t.live && t.generation == handle.generation_ ? &t : nullptr;
}

const Tweens::Tween* Tweens::Find(TweenHandle handle) const {
  return const_cast<Tweens*>(this)->Find(handle);
}

bool Tweens::IsActive(TweenHandle handle) const {
  const Tween* t = Find(handle);
  // A tween whose target died counts as inactive at once, although its slot stays taken, and
  // counted in active_, until the next Update or a kill frees it.
  return t != nullptr && (!t->hasTarget || t->target);
}

void Tweens::Kill(TweenHandle handle, bool complete) {
  Tween* t = Find(handle);
  if (t == nullptr) return;
  const std::size_t slot = handle.slot_;
  // With the target gone there is nothing to jump to the end value, so even a completing kill only
  // frees the slot.
  if (!complete || (t->hasTarget && !t->target)) {
    Free(slot);
    return;
  }
  // Still waiting out its delay, so the start value has not been read. Finish needs it when a Yoyo
  // with an even count ends there.
  if (!t->started) {
    t->delay = 0;
    Begin(slot);
    // The getter called by Begin may have killed this tween.
    if (!Same(slot, handle.generation_)) return;
  }
  Finish(slot, true);
}

void Tweens::KillAll() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // Only live slots may be freed: a second Free would list the slot twice in freeSlots_ and hand
    // it to two tweens.
    if (slots_[i].live) Free(i);
  }
}

int Tweens::KillTweensOf(const Object& target, bool complete) {
  // Collected first: completion callbacks may start new tweens on the same target.
  std::vector<TweenHandle> found;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Tween& t = slots_[i];
    if (t.live && t.key == &target) {
      found.push_back(TweenHandle(this, static_cast<std::uint32_t>(i), t.generation));
    }
  }
  for (const TweenHandle& h : found)
    Kill(h, complete);
  return static_cast<int>(found.size());
}

void Tweens::Free(std::size_t slot) {
  Tween& t = slots_[slot];
  t.live = false;
  ++t.generation;
  // Releases what the callbacks captured now, not when the slot is next used.
  t.custom.reset();
  t.onComplete = nullptr;
  t.target.Reset();
  t.view = nullptr;
  t.key = nullptr;
  freeSlots_.push_back(static_cast<std::uint32_t>(slot));
  --active_;
}

// --- playing ------------------------------------------------------------------

void Tweens::Begin(std::size_t slot) {
  Tween& t = slots_[slot];
  t.started = true;
  t.time = 0;
  ViewObject* v = t.view;
  switch (t.prop) {
    case Prop::LocalX:
      t.from[0] = v->localPosition.x;
      break;
    case Prop::LocalY:
      t.from[0] = v->localPosition.y;
      break;
    case Prop::Local:
      t.from[0] = v->localPosition.x;
      t.from[1] = v->localPosition.y;
      break;
    case Prop::WorldX:
      t.from[0] = v->WorldPosition().x;
      break;
    case Prop::WorldY:
      t.from[0] = v->WorldPosition().y;
      break;
    case Prop::World: {
      const Vec2 w = v->WorldPosition();
      t.from[0] = w.x;
      t.from[1] = w.y;
      break;
    }
    case Prop::Scale:
      t.from[0] = v->localScale.x;
      t.from[1] = v->localScale.y;
      break;
    case Prop::Rotation:
      t.from[0] = v->localRotation;
      break;
    case Prop::Custom: {
      if (!t.custom || !t.custom->capture) break;
      // The getter may create tweens (moving the slots), so it writes aside.
      const std::shared_ptr<const Custom> custom = t.custom;
      const std::uint32_t generation = t.generation;
      float start[4] = {};
      custom->capture(start);
      // If the getter killed this tween, the slot may already hold another one, whose start value
      // must not be overwritten.
      if (Same(slot, generation)) std::copy(start, start + 4, slots_[slot].from);
      break;
    }
  }
}

// `values` must not point into slots_, since a setter that creates a tween can reallocate the
// vector while the values are in use. Update and Finish pass local arrays for this reason.
void Tweens::Apply(std::size_t slot, const float* values) {
  Tween& t = slots_[slot];
  ViewObject* v = t.view;
  switch (t.prop) {
    case Prop::LocalX:
      v->localPosition.x = values[0];
      break;
    case Prop::LocalY:
      v->localPosition.y = values[0];
      break;
    case Prop::Local:
      v->localPosition = {values[0], values[1]};
      break;
    case Prop::WorldX: {
      // The current position is read on each call and only x is replaced, so a MoveY on the same
      // object can run at the same time.
      Vec2 w = v->WorldPosition();
      w.x = values[0];
      v->SetWorldPosition(w);
      break;
    }
    case Prop::WorldY: {
      Vec2 w = v->WorldPosition();
      w.y = values[0];
      v->SetWorldPosition(w);
      break;
    }
    case Prop::World:
      v->SetWorldPosition({values[0], values[1]});
      break;
    case Prop::Scale:
      v->localScale = {values[0], values[1]};
      break;
    case Prop::Rotation:
      v->localRotation = values[0];
      break;
    case Prop::Custom:
      if (t.custom && t.custom->apply) {
        // Held here so the setter survives killing its own tween.
        const std::shared_ptr<const Custom> custom = t.custom;
        custom->apply(values);
      }
      break;
  }
}

void Tweens::Finish(std::size_t slot, bool callBack) {
  const Tween& t = slots_[slot];
  // A Yoyo with an even number of plays ends where it started.
  const bool backAtStart = t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0;
  float values[4];
  // With Yoyo, 2 loops copy `from` and 3 copy `to`.
  std::copy(backAtStart ? t.from : t.to, (backAtStart ? t.from : t.to) + 4, values);
  const std::uint32_t generation = t.generation;
  Apply(slot, values);
  if (!Same(slot, generation)) return;  // its own setter killed it
  // Fetched again, as the setter may have grown slots_ and left `t` dangling.
  Tween& done = slots_[slot];
  // Endless tweens never complete, even when killed with complete.
  const bool call = callBack && done.loops >= 0 && (!done.hasTarget || done.target);
  // Taken out before Free clears it. The slot is freed before the call, so the callback sees the
  // tween as ended and may start a new one in the same slot.
  std::function<void()> onComplete = std::move(done.onComplete);
  Free(slot);
  if (call && onComplete) onComplete();
}

void Tweens::Update(double dt) {
  ++updateSerial_;
  updating_ = true;
  // By index: callbacks may add slots (moving the vector) or free them.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Tween& t = slots_[i];
    // A tween created by a callback in this pass may land in a slot the loop has yet to reach; the
    // serial check holds it back until the next frame.
    if (!t.live || t.born == updateSerial_) continue;
    if (t.hasTarget && !t.target) {
      Free(i);
      continue;
    }
    double step = dt;
    if (!t.started) {
      if (t.delay > step) {
        t.delay -= step;
        continue;
      }
      // The part of the frame left after the delay is played at once. With a delay of 0.05 and
      // frames of 0.02, the delay falls to 0.03, then 0.01, and the third frame starts the tween
      // and plays 0.01.
      step -= t.delay;
      t.delay = 0;
      const std::uint32_t generation = t.generation;
      Begin(i);
      if (!Same(i, generation)) continue;
    }
    // Begin may have run a getter that grew slots_, so `t` can no longer be used.
    Tween& u = slots_[i];
    u.time += step;
    const double d = u.duration;
    // Time runs over all loops: 3 loops of 0.5 seconds finish at 1.5. A zero duration finishes in
    // the frame it starts, unless the tween is endless.
    if (u.loops >= 0 && u.time >= d * u.loops) {
      Finish(i, true);
      continue;
    }
    float progress = 1;  // an endless zero-length tween rests at its end
    if (d > 0) {
      // The whole part is the number of finished plays, the fraction the place in the current one.
      // At 0.6 seconds with a duration of 0.5, plays is 1.2, so play is 1 and local 0.2; under
      // Yoyo that odd play runs backwards and progress is 0.8.
      const double plays = u.time / d;
      const double play = std::floor(plays);
      const auto local = static_cast<float>(plays - play);
      const bool backwards =
          u.loopType == LoopType::Yoyo && static_cast<std::int64_t>(play) % 2 == 1;
      progress = backwards ? 1 - local : local;
    }
    const float e = EaseValue(u.ease, progress);
    // Floats a property does not use are 0 in both arrays and stay 0. From 10 to 20 with e at 0.25
    // gives 12.5.
    float values[4];
    for (int k = 0; k < 4; ++k)
      values[k] = u.from[k] + (u.to[k] - u.from[k]) * e;
    // Comes last because the setter may free this slot or move the vector.
    Apply(i, values);
  }
  updating_ = false;
}

}  // namespace fenomen
