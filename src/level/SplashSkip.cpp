#include "level/SplashSkip.h"

#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void SplashSkip::Start() {
  StartRoutine(Launch());
}

Routine SplashSkip::Launch() {
  co_await Seconds(3.5);
  if (house) house->SetActive(false);
  PrefStore& store = Store();
  if (store.HasKey("Last")) {
    // The level start opens the house screen for a resumed launch.
    store.SetInt("CameFromSplash", 1);
    currentLevel = store.GetInt("Last");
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

}  // namespace fenomen
