#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace fenomen {

class Engine;
class Log;
class PrefStore;
class ViewObject;
struct TypeInfo;
struct Time;

// A component with the engine's lifecycle. Subclasses override what they need:
//   Awake        when created (or on the first activation of an inactive object)
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first Update
//   FixedUpdate  every fixed step (0.02 s of scaled time)
//   Update       every frame
//   OnDisable    when deactivated or disabled
//   OnDestroy    when destroyed (scene load, Destroy)
//   OnApplicationQuit  once when the game quits
class Behaviour : public Object {
 public:
  Behaviour() = default;
  ~Behaviour() override = default;

  ViewObject& GetObject() const { return *object_; }
  Engine& GetEngine() const;
  PrefStore& Store() const;
  Log& GetLog() const;
  const Time& GetTime() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Active in hierarchy and enabled.
  bool IsActiveAndEnabled() const;

  // What a front end draws of it: nothing, for all but the widgets. Asked of
  // every component on screen each frame, so cheaper than a cast.
  enum class Widget : std::uint8_t { None, Image, Text, Field };
  virtual Widget WidgetKind() const { return Widget::None; }

  // The registered type (name, fields, operations); null for a type that was
  // never registered.
  const TypeInfo* Type() const { return type_; }
  std::string_view TypeName() const;

  // Runs a routine owned by this behaviour until its first wait. Does nothing
  // on an inactive object. The routine ends when this object is destroyed or
  // deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Calls the operation `op` (no argument) after `delay` seconds of game time,
  // then every `repeatRate` seconds when that is above 0. Survives
  // deactivation, ends on destroy.
  void Invoke(std::string_view op, float delay);
  void InvokeRepeating(std::string_view op, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view op);
  bool IsInvoking(std::string_view op) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // A 2D trigger area on this object started / stopped overlapping `other`'s.
  virtual void OnTriggerEnter2D(ViewObject& /*other*/) {}
  virtual void OnTriggerExit2D(ViewObject& /*other*/) {}

 private:
  friend class Engine;
  friend class ViewObject;
  friend class Registry;

  ViewObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableSent_ = false;  // OnEnable delivered without a matching OnDisable
  bool destroySent_ = false;
};

}  // namespace fenomen
