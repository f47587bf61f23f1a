#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Animator;
class ViewObject;

// A story scene's choice: the character changes into the outfit and the next
// scene follows 5 s later.
class CreativeManager : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> idle;
  Ref<ViewObject> clothes;
  Ref<Animator> canvas;

  void TrueChoice();

 private:
  Routine NextScene();
};

}  // namespace fenomen
