/*
 * Computes a trigger area's box in world space from its object's transform, and tells the engine's
 * trigger system when an area turns on or off, so its steps know whether a search is needed.
 */
#include "platform/core/TriggerArea2D.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/TriggerSystem.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

TriggerArea2D::Box TriggerArea2D::WorldBox() const {
  const ViewObject& o = GetObject();
  const Vec2 own = size.x == 0 && size.y == 0 ? o.size : size;
  const Vec2 scale = o.WorldScale();
  const Vec2 centre = o.LocalToWorld(offset);
  // The absolute value keeps min at or below max under a mirrored scale: width 4 at scale -2 gives
  // half 4, not -4.
  const Vec2 half{std::abs(own.x * scale.x) / 2, std::abs(own.y * scale.y) / 2};
  return {centre - half, centre + half};
}

void TriggerArea2D::OnEnable() {
  GetEngine().Triggers().AreaEnabled();
}

void TriggerArea2D::OnDisable() {
  GetEngine().Triggers().AreaDisabled();
}

void TriggerArea2D::Bind(Registry& registry) {
  registry.Add<TriggerArea2D>("TriggerArea2D")
      .Field("size", &TriggerArea2D::size)
      .Field("offset", &TriggerArea2D::offset);
}

}  // namespace fenomen
