/*
 * Keeps a tree in which each object owns its children and holds a plain pointer back to its
 * parent. Top-level objects sit under a hidden container, which Parent() reports as null, so walks
 * through Parent() leave the container's transform out while walks over parent_ include it. World
 * values are computed on each call by climbing the tree, not cached. Structure and active-state
 * edits update the object first and then tell the engine, which sees the finished state.
 */
#include "platform/core/ViewObject.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace fenomen {

ViewObject::ViewObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

ViewObject::~ViewObject() {
  // Refs to this object read null before its children and components go.
  EndLife();
}

// Climbs parent_, so a container's own flag counts too; destroyed_ is read for this object alone.
bool ViewObject::ActiveInHierarchy() const {
  for (const ViewObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return !destroyed_;
}

void ViewObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Sampled before the flag flips: under an inactive parent both readings are false, and the
  // engine is not called.
  const bool was = ActiveInHierarchy();
  activeSelf_ = active;
  if (was != ActiveInHierarchy()) engine_->OnActiveChanged(*this, was);
}

ViewObject* ViewObject::Parent() const {
  if (parent_ == nullptr || parent_->isContainer_) return nullptr;
  return parent_;
}

ViewObject* ViewObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

int ViewObject::SiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& s = parent_->children_;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

// The index is the final position, counted after removal: moving A to 2 in [A, B, C] erases to [B,
// C], then inserts to give [B, C, A].
void ViewObject::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& s = parent_->children_;
  const int from = SiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (from == index) return;
  auto owned = std::move(s[static_cast<std::size_t>(from)]);
  s.erase(s.begin() + from);
  s.insert(s.begin() + index, std::move(owned));
  engine_->OnHierarchyChanged();
}

void ViewObject::SetAsLastSibling() {
  if (parent_ != nullptr) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

bool ViewObject::IsChildOf(const ViewObject& ancestor) const {
  for (const ViewObject* o = parent_; o != nullptr; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

void ViewObject::SetParent(ViewObject* parent, bool keepWorld) {
  ViewObject* target = parent;
  if (target == nullptr) {
    // Top level of the scene it lives in.
    target = parent_;
    while (target != nullptr && !target->isContainer_)
      target = target->parent_;
  }
  // The descendant test prevents a cycle, in which the object would own itself and climbs would
  // not end.
  if (target == nullptr || target == parent_ || target == this || target->IsChildOf(*this)) {
    return;
  }
  // World position and active state both depend on the ancestors, so they are read before the
  // move.
  const Vec2 world = WorldPosition();
  const bool was = ActiveInHierarchy();
  auto& from = parent_->children_;
  auto it =
      std::find_if(from.begin(), from.end(), [this](const auto& c) { return c.get() == this; });
  if (it == from.end()) return;
  // Ownership is taken out first; erasing a slot that still held it would delete this object
  // mid-call.
  auto owned = std::move(*it);
  from.erase(it);
  parent_ = target;
  target->children_.push_back(std::move(owned));
  // Only the position is preserved; local rotation and scale stay, so their world values may
  // change under the new parent.
  if (keepWorld) SetWorldPosition(world);
  engine_->OnHierarchyChanged();
  if (was != ActiveInHierarchy()) engine_->OnActiveChanged(*this, was);
}

ViewObject* ViewObject::FindChild(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
  }
  return nullptr;
}

// An empty path returns this object itself.
ViewObject* ViewObject::Find(std::string_view path) const {
  const ViewObject* at = this;
  while (!path.empty() && at != nullptr) {
    const auto slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty steps are skipped, so "/A//B" reads as "A/B" from this object, not from the top level.
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      at = at->Parent();
    } else if (step.front() == '#') {
      int index = -1;
      const auto* end = step.data() + step.size();
      auto [p, ec] = std::from_chars(step.data() + 1, end, index);
      // The whole step must be a number: "#2" is child 2, while "#" and "#2x" fail. A name
      // starting with '#' cannot be reached this way.
      if (ec != std::errc() || p != end) return nullptr;
      at = at->Child(index);
    } else {
      at = at->FindChild(step);
    }
  }
  return const_cast<ViewObject*>(at);
}

std::string ViewObject::Path() const {
  std::string path;
  for (const ViewObject* o = this; o != nullptr && !o->isContainer_; o = o->parent_) {
    path.insert(0, "/" + o->name_);
  }
  return path;
}

// Multiplies scales up the chain without regard to rotation.
Vec2 ViewObject::WorldScale() const {
  Vec2 s = localScale;
  for (const ViewObject* o = Parent(); o != nullptr; o = o->Parent())
    s = s * o->localScale;
  return s;
}

ViewObject::Box ViewObject::WorldBox() const {
  const Vec2 at = WorldPosition();
  const Vec2 scale = WorldScale();
  // The absolute value keeps min below max for mirrored objects: width 100 at scale -2 gives a
  // half width of 100.
  const Vec2 half{std::abs(size.x * scale.x) / 2, std::abs(size.y * scale.y) / 2};
  return {at - half, at + half};
}

float ViewObject::WorldRotation() const {
  float r = localRotation;
  for (const ViewObject* o = Parent(); o != nullptr; o = o->Parent())
    r += o->localRotation;
  return r;
}

Vec2 ViewObject::LocalToWorld(Vec2 local) const {
  Vec2 p = local;
  for (const ViewObject* o = this; o != nullptr; o = o->Parent()) {
    // Each level scales, then rotates, then shifts; WorldToLocal must undo these in exactly the
    // opposite order.
    p = Rotate(p * o->localScale, o->localRotation) + o->localPosition;
  }
  return p;
}

Vec2 ViewObject::WorldPosition() const {
  const ViewObject* parent = Parent();
  // localPosition is already in the parent's space, so the conversion starts at the parent, not
  // here.
  return parent == nullptr ? localPosition : parent->LocalToWorld(localPosition);
}

Vec2 ViewObject::WorldToLocal(Vec2 world) const {
  // Undo the chain from the top down.
  std::vector<const ViewObject*> chain;
  for (const ViewObject* o = this; o != nullptr; o = o->Parent())
    chain.push_back(o);
  Vec2 p = world;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const ViewObject* o = *it;
    p = Rotate(p - o->localPosition, -o->localRotation);
    // An axis with zero scale has no inverse, so its coordinate becomes 0 instead of infinity or
    // NaN.
    p = {o->localScale.x != 0 ? p.x / o->localScale.x : 0,
         o->localScale.y != 0 ? p.y / o->localScale.y : 0};
  }
  return p;
}

void ViewObject::SetWorldPosition(Vec2 world) {
  const ViewObject* parent = Parent();
  localPosition = parent == nullptr ? world : parent->WorldToLocal(world);
}

Behaviour* ViewObject::AddComponent(std::unique_ptr<Behaviour> component) {
  Behaviour* raw = component.get();
  // The owner is set before the registry and the engine receive the component.
  raw->object_ = this;
  if (raw->type_ == nullptr) engine_->GetRegistry().Attach(*raw);
  components_.push_back(std::move(component));
  engine_->OnComponentAdded(*raw);
  return raw;
}

ViewObject* ViewObject::CreateChild(std::string name) {
  auto child = std::make_unique<ViewObject>(*engine_, std::move(name));
  ViewObject* raw = child.get();
  // Linked before the engine is told, so the child can already be traced to its root.
  child->parent_ = this;
  children_.push_back(std::move(child));
  engine_->OnHierarchyChanged();
  return raw;
}

bool ViewObject::IsAttached() const {
  const ViewObject* o = this;
  while (o->parent_ != nullptr)
    o = o->parent_;
  return o->isContainer_;
}

// Only the root container's name decides this, so the answer follows the object when its tree
// moves.
bool ViewObject::IsPersistent() const {
  const ViewObject* o = this;
  while (o->parent_ != nullptr)
    o = o->parent_;
  return o->isContainer_ && o->name_ == "[persistent]";
}

}  // namespace fenomen
