#include "followers/FollowerHolder.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void FollowerHolder::OpenMileStonePanel() {
  ViewObject* mile = GetEngine().FindWithTag("Mile");
  if (mile == nullptr) return;
  if (ViewObject* panel = mile->Child(0)) panel->SetActive(true);
}

void FollowerHolder::Bind(Registry& registry) {
  registry.Add<FollowerHolder>("FollowerHolder")
      .Op("OpenMileStonePanel", &FollowerHolder::OpenMileStonePanel);
}

}  // namespace fenomen
