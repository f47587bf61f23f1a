/*
 * Activates the milestone panel under its tagged holder, and does nothing when the holder or that
 * child is absent.
 */
#include "progression/MilestonePanel.h"

#include "platform/core/Engine.h"
#include "platform/core/ViewObject.h"

namespace fenomen::milestones {

void OpenPanel(Engine& engine) {
  ViewObject* holder = engine.FindWithTag(kHolderTag);
  if (holder == nullptr) return;
  if (ViewObject* panel = holder->Child(kPanelChild)) panel->SetActive(true);
}

}  // namespace fenomen::milestones
