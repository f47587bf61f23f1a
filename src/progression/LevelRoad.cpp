/*
 * Finds the level-end panel by tag on each call and the needle through its static instance, so
 * callers need no references of their own.
 */
#include "progression/LevelRoad.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/ViewObject.h"
#include "progression/CollisionIndicator.h"

namespace fenomen::road {

namespace {

constexpr const char* kSideParts[] = {"Side/Multiplier/Zones/Back", "Side/Multiplier/Actions"};

ViewObject* LevelEndPanel(Engine& engine) {
  ViewObject* holder = engine.FindWithTag(kLevelEndTag);
  return holder != nullptr ? holder->Child(0) : nullptr;
}

}  // namespace

bool RewardTake(Engine& /*engine*/) {
  CollisionIndicator* needle = CollisionIndicator::instance.Get();
  if (needle == nullptr) return false;
  needle->RewardTake();
  return true;
}

bool OpenLevelEnd(Engine& engine) {
  ViewObject* panel = LevelEndPanel(engine);
  if (panel == nullptr) return false;
  panel->SetActive(true);
  return true;
}

// Joins the world boxes of the active parts: the first replaces the area, the next widens it.
// Boxes spanning x 1 to 3 and 2 to 5 give 1 to 5. When it returns false the area is untouched, so
// check the result before using it.
bool SideArea(Engine& engine, ViewObject::Box& area) {
  ViewObject* panel = LevelEndPanel(engine);
  if (panel == nullptr || !panel->ActiveInHierarchy()) return false;
  bool found = false;
  for (const char* path : kSideParts) {
    const ViewObject* part = panel->Find(path);
    if (part == nullptr || !part->ActiveInHierarchy()) continue;
    const ViewObject::Box box = part->WorldBox();
    if (!found) {
      area = box;
    } else {
      area.min = {std::min(area.min.x, box.min.x), std::min(area.min.y, box.min.y)};
      area.max = {std::max(area.max.x, box.max.x), std::max(area.max.y, box.max.y)};
    }
    found = true;
  }
  return found;
}

}  // namespace fenomen::road
