#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// A button that shows textObj.
class OpenForText : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> textObj;

  void OpenText();
};

}  // namespace fenomen
