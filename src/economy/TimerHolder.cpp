/*
 * Decides once a frame whether the timer views may show and applies the answer to child 0 of a
 * holder. The first call in a frame fixes the answer in static fields shared by the holders, so a
 * pop-up opened later in that frame counts from the next one.
 */
#include "economy/TimerHolder.h"

#include "level/FenomenManager.h"
#include "level/LiveManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void TimerHolder::Awake() {
  claimed_ = ClaimPersistentSingleton(*this, instance);
}

void TimerHolder::Update() {
  if (claimed_) ShowViewOf(*this);
}

bool TimerHolder::OnStage(Engine& engine) {
  const std::uint64_t frame = engine.GetTime().frameCount;
  // The engine is compared as well, since two engines can be at the same frame count.
  if (stageEngine_ == &engine && stageFrame_ == frame) return stageShown_;
  bool shown = FenomenManager::instance && !LiveManager::instance;
  if (shown) {
    // A level pop-up; the house and the ranking, persistent, draw above.
    const ViewObject* back = engine.GetInput().BackTarget();
    shown = back == nullptr || back->IsPersistent();
  }
  stageEngine_ = &engine;
  stageFrame_ = frame;
  stageShown_ = shown;
  return shown;
}

void TimerHolder::ShowViewOf(Behaviour& holder) {
  ViewObject* view = holder.GetObject().Child(0);
  if (view == nullptr) return;
  const bool shown = OnStage(holder.GetEngine());
  // SetActive is called only on a change, not every frame.
  if (view->ActiveSelf() != shown) view->SetActive(shown);
}

void TimerHolder::Bind(Registry& registry) {
  // Without this reset, an answer cached for an earlier engine could match a new one at the same
  // address and frame.
  registry.AddStaticReset([] {
    stageEngine_ = nullptr;
    stageFrame_ = 0;
    stageShown_ = false;
  });
  registry.Add<TimerHolder>("TimerHolder");
}

}  // namespace fenomen
