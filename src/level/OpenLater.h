#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// Shows its two buttons a while after the scene starts (a "no thanks" that
// comes late), or the first at once when asked.
class OpenLater : public Behaviour {
 public:
  static void Bind(Registry& registry);

  float timer = 1.5f;
  Ref<ViewObject> button1;
  Ref<ViewObject> button2;

  void Start() override;
  void OpenNow();

 private:
  Routine OpenAfterTimer();
};

}  // namespace fenomen
