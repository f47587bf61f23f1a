/*
 * Ties each lockable room's prefix to the manager members that hold its lock and follower
 * threshold, so callers can loop over rooms instead of naming fields. The rows hold member
 * pointers, not objects, and are applied to a HouseManager by the caller.
 */
#include "house/HouseRoomLocks.h"

#include <array>

#include "house/HouseManager.h"

namespace fenomen::house {

namespace {

using H = HouseManager;

// clang-format off
const std::array<RoomLock, 9> kRoomLocks = {{
    {"PurpleRoom", "purpleRoomLock", "purpleRoomFollower", &H::purpleRoomLock, &H::purpleRoomFollower},
    {"BedRoom", "bedRoomLock", "bedRoomFollower", &H::bedRoomLock, &H::bedRoomFollower},
    {"BaseRoom", "baseRoomLock", "baseRoomFollower", &H::baseRoomLock, &H::baseRoomFollower},
    {"Garage", "garageLock", "garageFollower", &H::garageLock, &H::garageFollower},
    {"BathRoom", "bathRoomLock", "bathRoomFollower", &H::bathRoomLock, &H::bathRoomFollower},
    {"HobbyRoom", "hobbyRoomLock", "hobbyRoomFollower", &H::hobbyRoomLock, &H::hobbyRoomFollower},
    {"KitchenRoom", "kitchenRoomLock", "kitchenRoomFollower", &H::kitchenRoomLock, &H::kitchenRoomFollower},
    {"CinemaRoom", "cinemaRoomLock", "cinemaRoomFollower", &H::cinemaRoomLock, &H::cinemaRoomFollower},
    {"GymRoom", "gymRoomLock", "gymRoomFollower", &H::gymRoomLock, &H::gymRoomFollower},
}};
// clang-format on

}  // namespace

// The span views a static table, so it stays valid after the call.
std::span<const RoomLock> RoomLocks() {
  return kRoomLocks;
}

// Matches the whole prefix: "BaseRoom" is found, "BaseRoom_Bowling" is not.
const RoomLock* FindRoomLock(std::string_view prefix) {
  for (const RoomLock& room : kRoomLocks) {
    if (prefix == room.prefix) return &room;
  }
  return nullptr;
}

}  // namespace fenomen::house
