/*
 * Scaling by deltaTime keeps the turn independent of the frame rate: speed 90 over 0.5 s adds 45
 * degrees.
 */
#include "level/Rotator.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void Rotator::Update() {
  GetObject().localRotation += speed * static_cast<float>(GetTime().deltaTime);
}

void Rotator::Bind(Registry& registry) {
  registry.Add<Rotator>("Rotator").Field("speed", &Rotator::speed);
}

}  // namespace fenomen
