#include "progression/LevelRoad.h"

#include "platform/core/Engine.h"
#include "platform/core/ViewObject.h"
#include "progression/CollisionIndicator.h"

namespace fenomen::road {

bool RewardTake(Engine& /*engine*/) {
  CollisionIndicator* needle = CollisionIndicator::instance.Get();
  if (needle == nullptr) return false;
  needle->RewardTake();
  return true;
}

bool OpenLevelEnd(Engine& engine) {
  ViewObject* holder = engine.FindWithTag(kLevelEndTag);
  ViewObject* panel = holder != nullptr ? holder->Child(0) : nullptr;
  if (panel == nullptr) return false;
  panel->SetActive(true);
  return true;
}

}  // namespace fenomen::road
