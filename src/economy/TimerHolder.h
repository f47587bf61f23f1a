#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Engine;
class Registry;

// Keeps the gold pin (TimerPinGold, on the same object) for the whole run.
// Its child 0 is what a player sees: shown only on a level screen with no
// pop-up of the level open (every pop-up has a way back), so the pin never
// sits over a pop-up's dimmed background; hidden, the pin still counts.
class TimerHolder : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static inline Ref<TimerHolder> instance;

  void Awake() override;
  void Update() override;

  // Whether the timer holders show their objects this frame (worked out
  // once a frame for all three).
  static bool OnStage(Engine& engine);
  // Shows or hides child 0 of `holder`'s object as OnStage says.
  static void ShowViewOf(Behaviour& holder);

 private:
  static inline const Engine* stageEngine_ = nullptr;
  static inline std::uint64_t stageFrame_ = 0;
  static inline bool stageShown_ = false;
  bool claimed_ = false;
};

}  // namespace fenomen
