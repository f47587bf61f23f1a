#include "level/SplashSkip.h"

#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

void SplashSkip::Start() {
  StartRoutine(Launch());
}

Routine SplashSkip::Launch() {
  co_await Seconds(3.5);
  if (house) house->SetActive(false);
  PrefStore& store = Store();
  if (keys::Last.Has(store)) {
    // The level start opens the house screen for a resumed launch.
    keys::CameFromSplash.Set(store, 1);
    currentLevel = keys::Last.Get(store);
    GetEngine().LoadScene(currentLevel);
  } else {
    currentLevel = 1;
    if (custom) {
      GetEngine().LoadScene(customLevel);
    } else {
      GetEngine().LoadScene("BurgerIntro");
    }
  }
}

void SplashSkip::Bind(Registry& registry) {
  registry.Add<SplashSkip>("SplashSkip")
      .Field("house", &SplashSkip::house)
      .Field("custom", &SplashSkip::custom)
      .Field("customLevel", &SplashSkip::customLevel);
}

}  // namespace fenomen
