#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// The level scene's own analytics: its start once per scene index, and as it
// goes its completion (once) and the attribution token (every time). A scene
// left while a rewarded video is on screen ("EvetFlow" 1), replaced by a
// rewarded restart ("VideoReward" 1) or ended by quitting the game is not
// a completion; the splash (scene 0) is no level and sends nothing.
class GameEvents : public Behaviour {
 public:
  static void Bind(Registry& registry);

  int sceneIndex = 0;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  std::string levelLeftToken_;
  bool quitting_ = false;
};

}  // namespace fenomen
