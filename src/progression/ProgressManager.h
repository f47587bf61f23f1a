#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// The level screen's gift bars, one per follower band (bar 0 below 15,000 up
// to bar 13 below 25,000,000): after a right answer the bar of the band the
// player is in shows and fills to her place in it. A band is marked seen
// ("Bar" + n) and never shows again once the player has passed it.
class ProgressManager : public Behaviour {
 public:
  static void Bind(Registry& registry);

  // The one on the level screen; the last one created.
  static inline Ref<ProgressManager> instance;

  // Bar n at index n; at least 14.
  std::vector<Ref<ViewObject>> bars;

  void Awake() override;
  void OnEnable() override;

  void BarCheck();
  void OpenBar() { BarCheck(); }
  void CloseBars();
};

}  // namespace fenomen
