/*
 * Holds the fixed table of house props and the lookups over it. Props gives a view of the whole
 * table, FindProp turns a handler name into a pointer to its row, and IsOpenRoom separates the
 * rooms that need no lock from the others. Rows are shared by address: HouseManager keeps its
 * scene objects in a parallel list and works out a prop's index from its row pointer. The order of
 * rows therefore matters twice, for that index and for the order in which props are dealt. A row
 * holds the address of its key, so ownership is read from a PrefStore when asked for.
 */
#include "house/HouseCatalogue.h"

#include <array>

#include "state/Keys.h"

namespace fenomen::house {

namespace {

using S = PropShape;

// clang-format off
const std::array<PropRow, 44> kProps = {{
    {"LivingRoom_Bookshelf", &keys::bookshelfHolder, "LivingRoom", S::Paid, "bookshelfHolder", "bookshelfHolderConfetti", 0, true, true},
    {"LivingRoom_ChairPuf", &keys::chairPufHolder, "LivingRoom", S::Free, "chairPufHolder", "chairPufHolderConfetti", 0, true, true},
    {"LivingRoom_Fireplace", &keys::fireplaceHolder, "LivingRoom", S::Paid, "fireplaceHolder", "fireplaceHolderConfetti", 0, true, true},
    {"Garden_Pool", &keys::poolHolder, "Garden", S::Paid, "poolHolder", "poolHolderConfetti", 0, true, true},
    {"Garden_BBQ", &keys::bbqHolder, "Garden", S::Paid, "bbqHolder", "bbqHolderConfetti", 0, true, true},
    {"Garden_Sunbath", &keys::sunbathHolder, "Garden", S::Paid, "sunbathHolder", "sunbathHolderConfetti", 0, true, true},
    {"Garden_Swing", &keys::swingHolder, "Garden", S::Paid, "swingHolder", "swingHolderConfetti", 0, true, true},
    {"PurpleRoom_LightAndMirror", &keys::lightAndMirrorHolder, "PurpleRoom", S::Paid, "lightAndMirrorHolder", "lightAndMirrorHolderConfetti", 0, true, true},
    {"PurpleRoom_GreenScreen", &keys::greenScreenHolder, "PurpleRoom", S::Paid, "greenScreenHolder", "greenScreenHolderConfetti", 0, true, true},
    {"PurpleRoom_Cabinet", &keys::cabinetHolder, "PurpleRoom", S::Paid, "cabinetHolder", "cabinetHolderConfetti", 0, true, true},
    {"BedRoom_ChangeRoom", &keys::changeRoomHolder, "BedRoom", S::Paid, "changeRoomHolder", "changeRoomHolderConfetti", 0, true, true},
    {"BedRoom_Bed", &keys::bedHolder, "BedRoom", S::Paid, "bedHolder", "bedHolderConfetti", 0, true, true},
    {"BaseRoom_Bowling", &keys::bowlingHolder, "BaseRoom", S::Paid, "bowlingHolder", "bowlingHolderConfetti", 0, true, true},
    {"BaseRoom_HockeyDart", &keys::hockeyDart, "BaseRoom", S::Paid, "hockeyDart", "hockeyDartConfetti", 0, true, true},
    {"BaseRoom_Chair", &keys::chairHolder, "BaseRoom", S::Paid, "chairHolder", "chairHolderConfetti", 0, true, true},
    {"BaseRoom_TVUnit", &keys::tvUnitHolder, "BaseRoom", S::Paid, "tvUnitHolder", "tvUnitHolderConfetti", 0, true, true},
    {"Garage_Mustang", &keys::garageDoor2, "Garage", S::Paid, "garageDoor2", "garage2Confetti", 2, true, true},
    {"Garage_RollsRoyce", &keys::garageDoor1, "Garage", S::Paid, "garageDoor1", "garage1Confetti", 1, true, true},
    {"BathRoom_Mirror", &keys::mirrorHolder, "BathRoom", S::Paid, "mirrorHolder", "mirrorHolderConfetti", 0, true, true},
    {"BathRoom_Toilet", &keys::toiletHolder, "BathRoom", S::Paid, "toiletHolder", "toiletHolderConfetti", 0, true, true},
    {"BathRoom_Shower", &keys::showerHolder, "BathRoom", S::Paid, "showerHolder", "showerHolderConfetti", 0, true, true},
    {"HobbyRoom_Painting", &keys::paintingHolder, "HobbyRoom", S::Paid, "paintingHolder", "paintingHolderConfetti", 0, true, true},
    {"HobbyRoom_PaintCanvas", &keys::paintcanvasHolder, "HobbyRoom", S::Paid, "paintCanvasHolder", "paintCanvasHolderConfetti", 0, true, true},
    {"KitchenRoom_CabinetUp", &keys::cabinetupHolder, "KitchenRoom", S::Paid, "cabinetUpHolder", "cabinetUpHolderConfetti", 0, true, true},
    {"KitchenRoom_CabinetDown", &keys::cabinetdownHolder, "KitchenRoom", S::Paid, "cabinetDownHolder", "cabinetDownHolderConfetti", 0, true, true},
    {"KitchenRoom_Fridge", &keys::fridgeHolder, "KitchenRoom", S::Paid, "fridgeHolder", "fridgeHolderConfetti", 0, true, true},
    {"CinemaRoom_Candy", &keys::candyHolder, "CinemaRoom", S::Paid, "candyHolder", "candyHolderConfetti", 0, true, true},
    {"CinemaRoom_Tv", &keys::tvHolder, "CinemaRoom", S::Paid, "tvHolder", "tvHolderConfetti", 0, true, true},
    {"CinemaRoom_Puf", &keys::pufHolder, "CinemaRoom", S::Paid, "pufHolder", "pufHolderConfetti", 0, true, true},
    {"GymRoom_Speaker", &keys::speakerHolder, "GymRoom", S::Paid, "speakerHolder", "speakerHolderConfetti", 0, true, true},
    {"GymRoom_Bench", &keys::benchHolder, "GymRoom", S::Paid, "benchHolder", "benchHolderConfetti", 0, true, true},
    {"GymRoom_Ball", &keys::ballHolder, "GymRoom", S::Paid, "ballHolder", "ballHolderConfetti", 0, true, true},
    {"GymRoom_Squad", &keys::squadHolder, "GymRoom", S::Paid, "squadHolder", "squadHolderConfetti", 0, true, true},
    {"GymRoom_Run", &keys::runHolder, "GymRoom", S::Paid, "runHolder", "runHolderConfetti", 0, true, true},
    // The sofa's button only shows its price: the sofa comes with milestone 8.
    {"LivingRoom_Sofa", &keys::sofaHolder, "LivingRoom", S::Reward, "sofaHolder", "sofaHolderConfetti", 0, true, false},
    {"LivingRoom_Plant", &keys::plantHolder, "LivingRoom", S::Reward, "plantHolder", "plantHolderConfetti", 0, false, false},
    {"LivingRoom_Carpet", &keys::carpetHolder, "LivingRoom", S::Reward, "carpetHolder", "carpetHolderConfetti", 0, false, false},
    {"LivingRoom_Robot", &keys::robotHolder, "LivingRoom", S::Reward, "robotHolder", "robotHolderConfetti", 0, false, false},
    {"LivingRoom_Aqua", &keys::aquaHolder, "LivingRoom", S::Reward, "aquaHolder", "aquaHolderConfetti", 0, false, false},
    {"LivingRoom_Cat", &keys::catHolder, "LivingRoom", S::Reward, "catHolder", "catHolderConfetti", 0, false, false},
    {"Garden_Heli", &keys::heliHolder, "Garden", S::Reward, "heliHolder", nullptr, 0, false, false},
    {"Garden_Dog", &keys::dogHolder, "Garden", S::Reward, "dogHolder", "dogHolderConfetti", 0, false, false},
    {"BaseRoom_Disco", &keys::discoHolder, "BaseRoom", S::Reward, "discoHolder", "discoHolderConfetti", 0, false, false},
    {"Garage_Beetle", &keys::garageDoor3, "Garage", S::Reward, "garageDoor3", "garage3Confetti", 3, false, false},
}};
// clang-format on

}  // namespace

// The view points into static storage, so row addresses taken from it stay valid and HouseManager
// can keep them without copying. HouseManager also sizes its own list from this span and subtracts
// data() from a row's address to get the index: "Garden_Pool", the fourth row, is index 3. Both
// lists must keep the same length and order for that to hold.
std::span<const PropRow> Props() {
  return kProps;
}

// Compares the whole name, case included, from the first row on, so handlers have to be unique: a
// second row with the same one would never be found. The result is the table's own row, not a
// copy, which callers need for the index arithmetic; "Garage_Mustang" gives the row with bay 2.
// Null has to be handled, since the names also come from scene data.
const PropRow* FindProp(std::string_view handler) {
  for (const PropRow& row : kProps) {
    if (handler == row.handler) return &row;
  }
  return nullptr;
}

// Only the suffix is returned and the caller joins it to the handler: "Garden_Pool" becomes
// "Garden_PoolComplete".
std::string_view CompleteSuffix() {
  return "Complete";
}

// The name must match PropRow::room exactly. HouseManager asks this before it looks for a lock; a
// room that is neither open here nor has a RoomLock is treated as shut, and its props are not
// offered. HouseManager::RoomsOpen starts from a fixed 2 for these rooms, so a change here has to
// be made there too.
bool IsOpenRoom(std::string_view room) {
  return room == "LivingRoom" || room == "Garden";
}

}  // namespace fenomen::house
