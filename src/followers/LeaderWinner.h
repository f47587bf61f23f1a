#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;

// The top-ten board. Row i is the board's child i: child 0 the rank label,
// 1 the handle, 2 the picture, 4 the count; the row's own Image is its
// background.
class LeaderWinner : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static inline Ref<LeaderWinner> instance;

  Color firstColor;
  Color secoundColor;
  Color thirdColor;

  void Awake() override;
  void OnEnable() override;
  // Fills the rows from Follower's names, pictures and drawn counts.
  void ModifyOrder();
};

}  // namespace fenomen
