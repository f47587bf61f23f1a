// HouseManager's fields and operations. The 88 purchase and arrival handlers
// and the pins' operations are bound in loops over their tables.
#include <array>
#include <string>

#include "house/HouseCatalogue.h"
#include "house/HouseManager.h"
#include "house/HouseRoomLocks.h"
#include "platform/core/Image.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "wardrobe/CostumeTable.h"

namespace fenomen {

namespace {

// The pins' operations by slot: the restart, the ready call and the collect
// button's operation. The fourth gold pin is slot 8; the follower pins are
// slots 4 to 7 and 9.
struct PinOps {
  // The number handed to StartCountdown, OnEnd and Collect. It runs from 1 to 9, and those methods
  // subtract one to index pins_, so slot 8 is pins_[7].
  int slot;
  // Bound with an int parameter: the caller passes the seconds to count down.
  const char* restart;
  // The suffix follows the slot, not the row: the fourth gold pin is slot 8, so its call is
  // OnEnd8, and slot 1 has no number at all.
  const char* ready;
  // The collect names are numbered within their group, so TimerGoldButton4 belongs to slot 8 and
  // TimerFollowerButton to slot 4. Take the slot from the row, never from the name.
  const char* collect;
};
// Rows are grouped by what the pin pays, so a row's position is not its slot: the fourth row is
// slot 8 and the fifth is slot 4. A new row needs a slot that pins_ has room for.
constexpr std::array<PinOps, 9> kPinOps = {{
    {1, "TimerPinGold", "OnEnd", "TimerGoldButton"},
    {2, "TimerPinGold2", "OnEnd2", "TimerGoldButton2"},
    {3, "TimerPinGold3", "OnEnd3", "TimerGoldButton3"},
    {8, "TimerPinGold4", "OnEnd8", "TimerGoldButton4"},
    {4, "TimerPinFollower", "OnEnd4", "TimerFollowerButton"},
    {5, "TimerPinFollower2", "OnEnd5", "TimerFollowerButton2"},
    {6, "TimerPinFollower3", "OnEnd6", "TimerFollowerButton3"},
    {7, "TimerPinFollower4", "OnEnd7", "TimerFollowerButton4"},
    {9, "TimerPinFollower5", "OnEnd9", "TimerFollowerButton5"},
}};

}  // namespace

// Registers under one type name the fields and operations that are reached by string. OpenFromAds
// depends on this: it passes row->handler to Invoke, so the names bound in the catalogue loop must
// stay the catalogue's own strings.
void HouseManager::Bind(Registry& registry) {
  using H = HouseManager;
  auto type = registry.Add<HouseManager>("HouseManager");
  // These strings are the names the fields are known by outside the class, so renaming a member
  // here must leave its string as it is.
  type.Field("houseContainer", &H::houseContainer)
      .Field("pos1", &H::pos1)
      .Field("pos2", &H::pos2)
      .Field("pos3", &H::pos3)
      .Field("locked1", &H::locked1)
      .Field("locked2", &H::locked2)
      .Field("locked3", &H::locked3)
      .Field("buttonAd", &H::buttonAd)
      .Field("goldOffer", &H::goldOffer)
      .Field("goldRush", &H::goldRush)
      .Field("goldText", &H::goldText)
      .Field("hand1", &H::hand1)
      .Field("garageTimerPin", &H::garageTimerPin)
      .Field("homeScreen", &H::homeScreen)
      .Field("returnHome", &H::returnHome)
      .Field("returnGame", &H::returnGame)
      .Field("customButtons", &H::customButtons)
      .Field("soundOn", &H::soundOn)
      .Field("soundOff", &H::soundOff)
      .Field("gdprButton", &H::gdprButton)
      .Field("timedReward", &H::timedReward)
      .Field("textInfo", &H::textInfo)
      .Field("textInfo2", &H::textInfo2)
      .Field("timedRewardFree", &H::timedRewardFree)
      .Field("textInfoFree", &H::textInfoFree)
      .Field("textInfo2Free", &H::textInfo2Free)
      .Field("collectionButtonFree", &H::collectionButtonFree)
      .Field("timedRewardRvFree", &H::timedRewardRvFree)
      .Field("textInfoRvFree", &H::textInfoRvFree)
      .Field("textInfo2RvFree", &H::textInfo2RvFree)
      .Field("collectionButtonRvFree", &H::collectionButtonRvFree)
      .Field("statueHolder", &H::statueHolder)
      .Field("statueHand", &H::statueHand)
      .Field("statuePin", &H::statuePin)
      .Field("thorHammer", &H::thorHammer)
      .Field("lulette", &H::lulette)
      .Field("defaultWoman", &H::defaultWoman)
      .Field("defaultWoman2", &H::defaultWoman2);
  // The name comes from the wardrobe's table and the member from kCostumeCharacters, matched by
  // index alone: 0 is bunny, 12 is brusko. Both must keep the same order, and the wardrobe's table
  // may not have more rows than the array's 13 entries.
  const auto costumes = wardrobe::Costumes();
  for (std::size_t i = 0; i < costumes.size(); ++i)
    type.Field(costumes[i].field, kCostumeCharacters[i]);
  // Each row carries both the field names and the members they stand for, so a lockable room is
  // added in the table and needs no line here.
  for (const house::RoomLock& room : house::RoomLocks()) {
    type.Field(room.lockField, room.lock).Field(room.followerField, room.follower);
  }

  // The lambdas below keep a reference to the row, not a copy. The catalogue's rows must therefore
  // stay where they are for as long as the bound operations can be called.
  for (const house::PropRow& row : house::Props()) {
    type.Op(row.handler, [&row](H& h) { h.Purchase(row); });
    // The arrival's name is the handler plus the catalogue's suffix, so each row yields two
    // operations: one that buys and one that shows the prop.
    type.Op(std::string(row.handler) + std::string(house::CompleteSuffix()),
            [&row](H& h) { h.Complete(row); });
  }
  for (const PinOps& pin : kPinOps) {
    // A plain int copy is what the three lambdas capture, so they hold no reference to the table
    // row.
    const int slot = pin.slot;
    type.Op(pin.restart, [slot](H& h, int seconds) { h.StartCountdown(slot, seconds); });
    type.Op(pin.ready, [slot](H& h) { h.OnEnd(slot); });
    // Calling this on a pin that is not ready does nothing, because Collect checks the pin's
    // button first.
    type.Op(pin.collect, [slot](H& h) { h.Collect(slot); });
  }

  // Operations that need no table. ThrowButtons is a routine and is not bound itself;
  // ThrowButtonFunction is the name that starts it.
  type.Op("Prices", &H::Prices)
      .Op("HousePropsCheck", &H::HousePropsCheck)
      .Op("Enable", &H::Enable)
      .Op("RoomLocksCheck", &H::RoomLocksCheck)
      .Op("PropList", &H::PropList)
      .Op("PropListCheck", &H::PropListCheck)
      .Op("HouseRoomLockCheck", &H::HouseRoomLockCheck)
      .Op("DeleteFromList", &H::DeleteFromList)
      .Op("ThrowButtonFunction", &H::ThrowButtonFunction)
      .Op("LockedAdControl", &H::LockedAdControl)
      .Op("LockedButtonsResetPos", &H::LockedButtonsResetPos)
      .Op("ButtonAd", &H::ButtonAd)
      .Op("OpenFromAds", &H::OpenFromAds)
      .Op("ButtonGoldOffer", &H::ButtonGoldOffer)
      .Op("GoldOfferCompleted", &H::GoldOfferCompleted)
      .Op("MansionOpen", &H::MansionOpen)
      .Op("MansionEvent", &H::MansionEvent)
      .Op("TweenAnim", &H::TweenAnim)
      .Op("TweenRight", &H::TweenRight)
      .Op("TweenLeft", &H::TweenLeft)
      .Op("TweenWait", &H::TweenWait)
      .Op("TweenAnimPause", &H::TweenAnimPause)
      .Op("SoundCheck", &H::SoundCheck)
      .Op("SoundOn", &H::SoundOn)
      .Op("SoundOff", &H::SoundOff)
      .Op("ShowBanner", &H::ShowBanner)
      .Op("HideBanner", &H::HideBanner)
      .Op("OpenHideButtons", &H::OpenHideButtons)
      .Op("CheckGDPROpen", &H::CheckGDPROpen)
      .Op("GdprButton", &H::GdprButton)
      .Op("MilestoneButtonOpen", &H::MilestoneButtonOpen)
      .Op("TimedRewardCheck", &H::TimedRewardCheck)
      .Op("TimedRewardCheckFree", &H::TimedRewardCheckFree)
      .Op("TimedRewardCheckRvFree", &H::TimedRewardCheckRvFree)
      .Op("GiftStatueCheck", &H::GiftStatueCheck)
      .Op("GirlStatuePref", &H::GirlStatuePref)
      .Op("ThorHammerHouse", &H::ThorHammerHouse)
      .Op("LuletteHouse", &H::LuletteHouse)
      .Op("NextLevel", &H::NextLevel)
      .Op("WomanPosCamera", &H::WomanPosCamera)
      .Op("WomanCostumeCheck", &H::WomanCostumeCheck)
      .Op("TweenSkinCheck", &H::TweenSkinCheck);
}

}  // namespace fenomen
