#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace fenomen {

class Behaviour;
class Engine;

// A scene object: name, tag, own active flag, parent, ordered children, a 2D
// transform (canvas units, position relative to the parent's centre, y up), a
// size (the box of its image, text, button or trigger) and its components.
//
// Children are owned by their parent; a top-level object is owned by the scene
// (or by the persistent container). Structure changes that affect lifecycle
// calls go through the engine, which keeps the hierarchy order cached.
class ViewObject final : public Object {
 public:
  ViewObject(Engine& engine, std::string name);
  ~ViewObject() override;

  Engine& GetEngine() const { return *engine_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Own flag; activating or deactivating runs Awake/OnEnable/OnDisable on the
  // behaviours whose active-in-hierarchy state changes, in hierarchy order.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // The parent, or null for a top-level object.
  ViewObject* Parent() const;
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Child by index (inactive children count too); null when out of range.
  ViewObject* Child(int index) const;
  const std::vector<std::unique_ptr<ViewObject>>& Children() const { return children_; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Moves this object under `parent` (null = top level of its scene), keeping
  // its world position when `keepWorld` is set.
  void SetParent(ViewObject* parent, bool keepWorld = false);
  bool IsChildOf(const ViewObject& ancestor) const;

  // Finds a descendant by a relative path: names separated by '/', "#n" for
  // child n, ".." for the parent. Null when any step is missing.
  ViewObject* Find(std::string_view path) const;
  // Direct child by name (first match, active or not).
  ViewObject* FindChild(std::string_view name) const;
  // "/Canvas/Girl/Idle" style path from the top level.
  std::string Path() const;

  // Transform.
  Vec2 localPosition;
  Vec2 localScale{1, 1};
  float localRotation = 0;  // degrees, counter-clockwise
  Vec2 size{100, 100};
  // Drawing layer of a top-level object: a higher layer draws above lower
  // ones and takes taps first (an overlay such as a development panel).
  int layer = 0;
  // Drawn this much bigger or smaller around its centre, with its children
  // (a button pressed in); its transform and tap box stay as they are.
  float drawScale = 1;

  Vec2 WorldPosition() const;
  void SetWorldPosition(Vec2 world);
  Vec2 WorldScale() const;
  float WorldRotation() const;
  // Its size about its world position, world scale applied (rotation is
  // ignored): where it stands on screen.
  struct Box {
    Vec2 min;
    Vec2 max;
    bool Overlaps(const Box& other) const {
      return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y &&
             other.min.y < max.y;
    }
  };
  Box WorldBox() const;
  // Converts a world point into this object's local space and back.
  Vec2 WorldToLocal(Vec2 world) const;
  Vec2 LocalToWorld(Vec2 local) const;

  // Components.
  const std::vector<std::unique_ptr<Behaviour>>& Components() const { return components_; }
  template <typename T>
  T* Get() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <typename T>
  T* GetInParent() const {
    for (const ViewObject* o = this; o != nullptr; o = o->Parent()) {
      if (auto* t = o->Get<T>()) return t;
    }
    return nullptr;
  }
  // Adds a behaviour created by code; it gets its lifecycle like one from data.
  template <typename T, typename... Args>
  T* Add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AddComponent(std::move(owned));
    return raw;
  }
  Behaviour* AddComponent(std::unique_ptr<Behaviour> component);

  // Creates an empty child (last sibling) and returns it.
  ViewObject* CreateChild(std::string name);

  bool IsDestroyed() const { return destroyed_; }
  bool IsPersistent() const;
  // False while the object is being built from data: it gets no lifecycle
  // calls until the engine attaches its tree to the game.
  bool IsAttached() const;

 private:
  friend class Engine;
  friend class SceneContainer;

  Engine* engine_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool isContainer_ = false;  // the hidden holder of a scene's top-level objects
  ViewObject* parent_ = nullptr;
  std::vector<std::unique_ptr<ViewObject>> children_;
  std::vector<std::unique_ptr<Behaviour>> components_;
};

}  // namespace fenomen
