#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Ease.h"

namespace fenomen {

class Tweens;

// How a tween with more than one loop plays its loops: Restart jumps back to
// the start value each time, Yoyo plays every other loop backwards.
enum class LoopType { Restart, Yoyo };

// Names one tween and sets it up fluently right after creating it:
//   tweens.MoveLocalX(obj, 0, 0.4f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
// A handle is a small value; once its tween ends (completed, killed or its
// target died) every call on it does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;

  TweenHandle SetEase(Ease ease) const;
  // `count` plays in all (1 = once, the default); -1 plays forever. With Yoyo
  // a count of 2 goes there and back.
  TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
  // Seconds of game time before it starts; the start value is read then.
  TweenHandle SetDelay(float seconds) const;
  // Called once after the last loop; never for an endless tween, a killed
  // one (unless killed with complete) or one whose target died.
  TweenHandle OnComplete(std::function<void()> callback) const;

  bool IsActive() const;
  void Kill(bool complete = false) const;

  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

 private:
  friend class Tweens;
  TweenHandle(Tweens* owner, std::uint32_t slot, std::uint32_t generation)
      : owner_(owner), slot_(slot), generation_(generation) {}

  Tweens* owner_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace fenomen
