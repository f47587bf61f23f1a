#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// Shown once in the life of the save, under a key of its own (name2). The
// key must be declared in the key table; an undeclared one is logged and the
// object is left as it is, so no stray key reaches the save.
class WorkOnce : public Behaviour {
 public:
  static void Bind(Registry& registry);

  std::string name2;

  void OnEnable() override;
};

}  // namespace fenomen
