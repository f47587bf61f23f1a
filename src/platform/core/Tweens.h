#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Ease.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/TweenHandle.h"

namespace fenomen {

class Engine;
class ViewObject;

// Moves values over game time: positions, scale and rotation of objects, and
// any float or colour through a getter and a setter (widget colours, fills,
// counters). The engine advances them once a frame after delayed calls, on
// scaled time, so game speed 0 freezes them.
//
// Every tween eases with kDefaultEase (OutQuad) unless SetEase says
// otherwise. The start value is read when the tween starts, after its delay.
// A tween whose target is destroyed is dropped without a callback. Tweens
// keep running on inactive objects; kill them when that matters.
//
// Callbacks may create and kill tweens, the running one included; tweens
// created during Update start on the next frame.
class Tweens {
 public:
  explicit Tweens(Engine& engine);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // Local position (relative to the parent), one axis or both.
  TweenHandle MoveLocal(ViewObject& target, Vec2 to, float duration);
  TweenHandle MoveLocalX(ViewObject& target, float to, float duration);
  TweenHandle MoveLocalY(ViewObject& target, float to, float duration);
  // World position, one axis or both.
  TweenHandle Move(ViewObject& target, Vec2 to, float duration);
  TweenHandle MoveX(ViewObject& target, float to, float duration);
  TweenHandle MoveY(ViewObject& target, float to, float duration);
  TweenHandle Scale(ViewObject& target, Vec2 to, float duration);
  TweenHandle Scale(ViewObject& target, float to, float duration);
  // Local rotation in degrees, counter-clockwise; no wrapping.
  TweenHandle Rotate(ViewObject& target, float toDegrees, float duration);

  // Any float through a getter and a setter; `owner` is the target whose
  // death ends the tween (the widget or its object).
  TweenHandle To(Ref<Object> owner, std::function<float()> get, std::function<void(float)> set,
                 float to, float duration);
  TweenHandle ToColor(Ref<Object> owner, std::function<Color()> get,
                      std::function<void(const Color&)> set, const Color& to, float duration);
  // A plain value from `from` to `to` handed to `onUpdate` each frame (score
  // counters). Without an owner it runs until it ends or is killed.
  TweenHandle Value(float from, float to, float duration, std::function<void(float)> onUpdate,
                    Ref<Object> owner = nullptr);

  // Ends a tween. With `complete` it first jumps to its end value and calls
  // its completion callback (an endless tween jumps to its "to" value and
  // still gets no callback).
  void Kill(TweenHandle handle, bool complete = false);
  // Ends every tween without callbacks.
  void KillAll();
  // Ends every tween on `target` (an object, or the owner given to To,
  // ToColor or Value). Returns how many ended.
  int KillTweensOf(const Object& target, bool complete = false);

  bool IsActive(TweenHandle handle) const;
  int Count() const { return active_; }

  // Advances every tween by `dt` seconds of scaled time.
  void Update(double dt);
  // True while any tween runs or waits out its delay.
  bool Busy() const { return active_ > 0; }

 private:
  friend class TweenHandle;

  enum class Prop { LocalX, LocalY, Local, WorldX, WorldY, World, Scale, Rotation, Custom };

  // The getter and setter of a Custom tween, on up to four floats.
  struct Custom {
    std::function<void(float*)> capture;  // null: the start value is given
    std::function<void(const float*)> apply;
  };

  struct Tween {
    std::uint32_t generation = 1;
    bool live = false;
    bool started = false;
    bool hasTarget = false;
    Prop prop = Prop::Custom;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    std::uint64_t born = 0;  // the Update it was created in, 0 outside one
    double delay = 0;
    double time = 0;  // seconds played since the start, over all loops
    float duration = 0;
    float from[4] = {};
    float to[4] = {};
    Ref<Object> target;
    const Object* key = nullptr;  // for KillTweensOf
    ViewObject* view = nullptr;   // for the object properties
    // Shared so a setter that kills its own tween keeps running safely.
    std::shared_ptr<const Custom> custom;
    std::function<void()> onComplete;
  };

  TweenHandle Create(Prop prop, ViewObject* view, Ref<Object> target, bool hasTarget,
                     float duration);
  TweenHandle CreateObjectTween(Prop prop, ViewObject& view, float x, float y, float duration);
  TweenHandle CreateCustom(Ref<Object> owner, bool hasOwner, std::shared_ptr<const Custom> custom,
                           float duration);
  Tween* Find(TweenHandle handle);
  const Tween* Find(TweenHandle handle) const;
  bool Same(std::size_t slot, std::uint32_t generation) const {
    return slots_[slot].live && slots_[slot].generation == generation;
  }
  void Begin(std::size_t slot);
  void Apply(std::size_t slot, const float* values);
  // Applies the end value, frees the slot, then calls back when asked.
  void Finish(std::size_t slot, bool callBack);
  void Free(std::size_t slot);

  Engine& engine_;
  std::vector<Tween> slots_;
  std::vector<std::uint32_t> freeSlots_;
  int active_ = 0;
  std::uint64_t updateSerial_ = 0;
  bool updating_ = false;
};

}  // namespace fenomen
