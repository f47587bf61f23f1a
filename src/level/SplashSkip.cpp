#include "level/SplashSkip.h"

#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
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
  Engine& engine = GetEngine();
  std::optional<int> last;
  bool storyDone = false;
  if (keys::Last.Has(store)) {
    const int stored = keys::Last.Get(store);
    // An edited or imported save, or a build with fewer scenes, may hold a
    // "Last" that is no scene to resume: start as on a first level start.
    if (stored >= 1 && stored < engine.SceneCount()) {
      last = stored;
    } else {
      storyDone = keys::Nickname.Has(store);
      GetLog().Warning("splash: the saved level {} is not a scene of this build (1 to {}); {}",
                       stored, engine.SceneCount() - 1,
                       storyDone ? "starting at the first level" : "starting with the story");
    }
  }
  if (last) {
    // The level start opens the house screen for a resumed launch.
    keys::CameFromSplash.Set(store, 1);
    currentLevel = *last;
    engine.LoadScene(currentLevel);
    co_return;
  }
  currentLevel = 1;
  if (custom) {
    engine.LoadScene(customLevel);
  } else if (storyDone) {
    engine.LoadScene(1);
  } else {
    engine.LoadScene("BurgerIntro");
  }
}

void SplashSkip::Bind(Registry& registry) {
  registry.Add<SplashSkip>("SplashSkip")
      .Field("house", &SplashSkip::house)
      .Field("custom", &SplashSkip::custom)
      .Field("customLevel", &SplashSkip::customLevel);
}

}  // namespace fenomen
