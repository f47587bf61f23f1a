#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Registry.h"

namespace fenomen {

class AdController;

// One rewarded placement: its number, its handler's name (an operation of
// the ad controller) and what the reward does.
struct AdPlacement {
  int number;
  std::string_view handler;
  void (*grant)(AdController&);
};

// The reward dispatch: the 28 placements by number.
class AdPlacements {
 public:
  static constexpr int kCount = 28;

  static const std::vector<AdPlacement>& Table();
  // Runs placement `number`'s reward; any other number grants nothing.
  static void Run(AdController& controller, int number);
  // Each handler as an operation of the ad controller, by its name.
  static void BindHandlers(TypeBuilder<AdController>& type);
};

}  // namespace fenomen
