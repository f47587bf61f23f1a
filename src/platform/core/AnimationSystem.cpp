/*
 * Steps a list of animator references on each Update and keeps it free of duplicates and dead
 * entries. While Update runs, updating_ makes Remove empty a slot instead of erasing it, so the
 * index loop neither skips nor repeats an animator; the empty slots are erased once the loop ends.
 */
#include "platform/core/AnimationSystem.h"

#include <algorithm>

#include "platform/core/Animator.h"

namespace fenomen {

AnimationSystem::AnimationSystem(Engine& /*engine*/) {
  animators_.reserve(64);
}

AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::Add(Animator& animator) {
  for (const auto& a : animators_) {
    if (a.Get() == &animator) return;
  }
  animators_.emplace_back(animator);
}

void AnimationSystem::Remove(const Animator& animator) {
  for (auto& a : animators_) {
    if (a.Get() == &animator) a.Reset();
  }
  if (!updating_) std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

void AnimationSystem::Update(double dt) {
  updating_ = true;
  // By index and up to the count at the start: events may wake new animators.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Looked up afresh on each pass, since an event fired by an earlier Advance may have emptied
    // this slot or made the vector grow.
    Animator* a = animators_[i].Get();
    if (a != nullptr && a->IsActiveAndEnabled()) a->Advance(dt);
  }
  updating_ = false;
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

bool AnimationSystem::Busy() const {
  return std::any_of(animators_.begin(), animators_.end(), [](const Ref<Animator>& ref) {
    const Animator* a = ref.Get();
    return a != nullptr && a->IsActiveAndEnabled() && a->NeedsUpdate();
  });
}

std::size_t AnimationSystem::Count() const {
  return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(),
                                                [](const Ref<Animator>& a) { return bool(a); }));
}

}  // namespace fenomen
