#pragma once

#include <vector>

#include "level/PointerMotion.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Call.h"

namespace fenomen {

class Registry;

// A pointer that starts its animation on its own: one of the four kinds, or
// the calls the scene lists (several tweens at once).
class DotAnimation : public Behaviour, public PointerMotion {
 public:
  static void Bind(Registry& registry);

  std::vector<Call> multipleAnim;
  bool isMultiple = false;

  void Start() override;
  void OnDestroy() override;
  void AnimStates();
};

}  // namespace fenomen
