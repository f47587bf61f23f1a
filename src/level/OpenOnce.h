#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// Shown once in the life of the save: every later showing of an object with
// the same onceNumber hides it at once.
class OpenOnce : public Behaviour {
 public:
  static void Bind(Registry& registry);

  std::string onceNumber;

  void OnEnable() override;
};

}  // namespace fenomen
