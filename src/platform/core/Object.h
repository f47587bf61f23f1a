#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

namespace fenomen {

// Base of everything a Ref can point at. Its life token ends when the object is
// destroyed, so every Ref to it reads null from then on, even while the memory
// itself is only freed at the end of the frame.
class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsAlive() const { return life_ != nullptr; }
  const std::shared_ptr<char>& LifeToken() const { return life_; }

 protected:
  friend class Engine;
  // Ends every Ref to this object.
  void EndLife() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

// A reference that reads null once its object is destroyed. Routines, tweens,
// delayed calls and scene fields hold these, never raw pointers.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object != nullptr) life_ = object->LifeToken();
  }
  Ref(T& object) : Ref(&object) {}
  template <typename U>
  requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Same object, or both dead/unset.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace fenomen
