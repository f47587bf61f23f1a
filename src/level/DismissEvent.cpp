/*
 * Sends a progression event with status Start when a pop-up is dismissed; the two ops differ in
 * the group name, and both build the level part from the scene active at that moment. No sent flag
 * is kept, so a repeated dismissal is reported again.
 */
#include "level/DismissEvent.h"

#include "analytics/GameEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"

namespace fenomen {

void DismissEvent::Awake() {
  sceneIndex = GetEngine().ActiveSceneIndex();
}

void DismissEvent::Indicator() {
  GetEngine().Services().GetProductAnalytics().Progression(
      ProgressionStatus::Start, "Indicator",
      LevelEventName(GetEngine().ActiveSceneIndex(), "Dismiss_Clicked"));
}

void DismissEvent::PopUp100K() {
  GetEngine().Services().GetProductAnalytics().Progression(
      ProgressionStatus::Start, "PopUp100K",
      LevelEventName(GetEngine().ActiveSceneIndex(), "Dismiss_Clicked"));
}

void DismissEvent::Bind(Registry& registry) {
  registry.Add<DismissEvent>("DismissEvent")
      .Field("sceneIndex", &DismissEvent::sceneIndex)
      .Op("Indicator", &DismissEvent::Indicator)
      .Op("PopUp100K", &DismissEvent::PopUp100K);
}

}  // namespace fenomen
