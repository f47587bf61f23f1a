#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Animator;
class ViewObject;

// A story scene's choice: the character changes into the outfit and the next
// scene follows 5 s later, unless the story goes on in its own scene
// (`loadNextScene` off: the intro's phone step follows its choice).
class CreativeManager : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> idle;
  Ref<ViewObject> clothes;
  Ref<Animator> canvas;
  bool loadNextScene = true;

  void TrueChoice();

 private:
  Routine NextScene();
};

}  // namespace fenomen
