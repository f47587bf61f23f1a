#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Object.h"

namespace fenomen {

class Animator;
class Engine;

// Keeps the animators alive in the game and advances them once a frame, after
// tweens, on scaled time. Animators add themselves when they wake and leave
// when destroyed; a dead one drops out on its own.
class AnimationSystem {
 public:
  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem();
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void Add(Animator& animator);
  void Remove(const Animator& animator);

  // Advances every active, enabled animator by `dt` seconds of scaled time.
  // Animators added meanwhile start on the next frame.
  void Update(double dt);
  // True while an enabled animator on an active object plays a looping or an
  // unfinished state.
  bool Busy() const;
  // Live animators known to the system.
  std::size_t Count() const;

 private:
  std::vector<Ref<Animator>> animators_;
  bool updating_ = false;
};

}  // namespace fenomen
