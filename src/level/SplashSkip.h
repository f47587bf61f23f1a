#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// The splash scene's launch: after 3.5 s it resumes the level stored under
// "Last", or on a first run goes to the intro (or to `customLevel` when
// `custom` is set, for trying a level from a fresh save).
class SplashSkip : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> house;  // optional
  bool custom = false;
  int customLevel = 0;
  // Where the launch went.
  int currentLevel = 0;

  void Start() override;

 private:
  Routine Launch();
};

}  // namespace fenomen
