#pragma once

#include <span>
#include <string_view>

#include "state/Key.h"

namespace fenomen::house {

// How a prop is had: paid in gold or by a rewarded ad, free from its button,
// or given by a follower milestone (no button, never dealt).
enum class PropShape { Paid, Free, Reward };

// One prop of the house: its handler (the completion is the handler's name
// plus "Complete"), the key that records it, its room, how it is had, and
// the object that shows it. The cars have no holder: each opens a garage
// bay. Prices, scroll positions and the art are scene data
// (assets/content/house.json); this table is the game's side of it.
struct PropRow {
  const char* handler;  // "BaseRoom_Bowling", also the buy button's name
  const IntKey* key;    // 1 = owned
  const char* room;     // the room prefix, "BaseRoom"
  PropShape shape;
  const char* holder;    // "bowlingHolder"; for a car its bay ("garageDoor1")
  const char* confetti;  // its celebration, or null
  int bay;               // 1 to 3 for the cars, else 0
  bool button;           // has a buy button (the sofa's only shows its price)
  bool listed;           // dealt from the list of buyable props
};

// Every prop: first the dealt ones in the order the list of buyable props
// is filled, then the sofa and the milestone props.
std::span<const PropRow> Props();
// The row of a handler; null when there is none.
const PropRow* FindProp(std::string_view handler);
// The completion's name of a row: handler + "Complete".
std::string_view CompleteSuffix();

// The two rooms open from the start; every other room is lockable.
bool IsOpenRoom(std::string_view room);

}  // namespace fenomen::house
