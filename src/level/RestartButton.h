#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// The restart prompt's button: its only click handler asks for the rewarded
// video that replays this level (placement 2).
class RestartButton : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr int kPlacement = 2;

  int sceneIndex = 0;

  void Awake() override;
  void Start() override;
  void RestartLevel();
};

}  // namespace fenomen
