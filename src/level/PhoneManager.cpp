/*
 * Plays the conversation as named Animator states and leaves it through saved keys. The two
 * answers differ only in the state they pass to Play. Restart and GoToHouse set the Phone key to
 * opposite values, 0 and 1, before they load anything.
 */
#include "level/PhoneManager.h"

#include "house/HouseScreen.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

void PhoneManager::AnswerTrue() {
  Play("Phone2");
}

void PhoneManager::AnswerFalse() {
  Play("Phone3");
}

void PhoneManager::Restart() {
  keys::Phone.Set(Store(), 0);
  GetEngine().LoadScene(GetEngine().ActiveSceneIndex());
}

void PhoneManager::GoToHouse() {
  GetObject().SetActive(false);
  PrefStore& store = Store();
  // All three keys are stored before the house opens, so it starts with them in place.
  keys::Phone.Set(store, 1);
  keys::DefaultWoman.Set(store, 0);
  keys::HouseActive.Set(store, 1);
  house::Open(GetEngine());
}

void PhoneManager::Play(const char* state) {
  // Looked up at each call; without an Animator the answer only logs a warning.
  if (auto* animator = GetObject().Get<Animator>()) {
    animator->Play(state);
  } else {
    GetLog().Warning("PhoneManager: no Animator on {}", GetObject().Path());
  }
}

void PhoneManager::Bind(Registry& registry) {
  registry.Add<PhoneManager>("PhoneManager")
      .Op("AnswerTrue", &PhoneManager::AnswerTrue)
      .Op("AnswerFalse", &PhoneManager::AnswerFalse)
      .Op("Restart", &PhoneManager::Restart)
      .Op("GoToHouse", &PhoneManager::GoToHouse);
}

}  // namespace fenomen
