/*
 * Forwards its one registered operation to milestones::OpenPanel, passing the engine along, and
 * keeps no state of its own.
 */
#include "followers/FollowerHolder.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "progression/MilestonePanel.h"

namespace fenomen {

void FollowerHolder::OpenMileStonePanel() {
  milestones::OpenPanel(GetEngine());
}

void FollowerHolder::Bind(Registry& registry) {
  registry.Add<FollowerHolder>("FollowerHolder")
      .Op("OpenMileStonePanel", &FollowerHolder::OpenMileStonePanel);
}

}  // namespace fenomen
