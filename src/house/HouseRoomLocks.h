#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/Object.h"

namespace fenomen {

class HouseManager;
class ViewObject;

namespace house {

// One lockable room: its prefix, the manager's fields of its lock overlay
// and of its follower threshold (their names as the scene data spells
// them), in the order the locks are checked (PurpleRoom first).
struct RoomLock {
  const char* prefix;
  const char* lockField;
  const char* followerField;
  Ref<ViewObject> HouseManager::*lock;
  std::int32_t HouseManager::*follower;
};

std::span<const RoomLock> RoomLocks();
// The lock of a room prefix; null for the two open rooms.
const RoomLock* FindRoomLock(std::string_view prefix);

}  // namespace house
}  // namespace fenomen
