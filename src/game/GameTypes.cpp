#include "game/GameTypes.h"

#include "level/LevelTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Registry.h"

namespace fenomen {

void RegisterGameTypes(Registry& registry) {
  RegisterCoreTypes(registry);
  RegisterLevelTypes(registry);
  // Each feature adds its own list here as it lands.
}

}  // namespace fenomen
