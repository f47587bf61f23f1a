#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// Makes a piece of the level's answer screen look like the answer: each time
// it is shown, the `hit` objects show after the right outfit and the `flop`
// ones after a wrong answer (the other list is hidden). Before any choice,
// or where no level choice exists, it looks like a hit.
class OutcomeLook : public Behaviour {
 public:
  static void Bind(Registry& registry);

  std::vector<Ref<ViewObject>> hit;
  std::vector<Ref<ViewObject>> flop;

  void OnEnable() override;
};

}  // namespace fenomen
