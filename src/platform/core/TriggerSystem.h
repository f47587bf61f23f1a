#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Object.h"

namespace fenomen {

class Engine;
class TriggerArea2D;
class ViewObject;

// Finds 2D trigger areas that start or stop overlapping. The engine runs Step
// after each fixed step's FixedUpdate. Every active, enabled area is tested
// against every other (there are tens of them, not thousands). An area that
// is deactivated or disabled reports its exits at the next step; a destroyed
// one drops its pairs without a call, as its object is gone.
class TriggerSystem {
 public:
  explicit TriggerSystem(Engine& engine);
  ~TriggerSystem();

  // Reports areas that start or stop overlapping.
  void Step();

  // Pairs overlapping after the last step.
  std::size_t OverlapCount() const { return pairs_.size(); }

  // Areas that are on; while there are none and no pair is left to end, a
  // step does not search the tree.
  void AreaEnabled() { ++enabledAreas_; }
  void AreaDisabled() {
    if (enabledAreas_ > 0) --enabledAreas_;
  }

 private:
  struct Pair {
    Ref<TriggerArea2D> a;
    Ref<TriggerArea2D> b;
  };

  Engine& engine_;
  std::vector<Pair> pairs_;
  int enabledAreas_ = 0;
};

}  // namespace fenomen
