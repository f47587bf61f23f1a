#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// A live stream's octopus gift panel: closing it pays 100 gold, without a
// refresh of the gold text. It pays once, while it is shown: a second tap on
// its way out, or a second showing, pays nothing.
class OctopusLive : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr int kGold = 100;

  void CloseAndGiveGold();

 private:
  bool paid_ = false;
};

}  // namespace fenomen
