#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "house/HouseCatalogue.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/TweenHandle.h"

namespace fenomen {

class Image;
class Registry;
class Text;
class ViewObject;

// The house, kept for the whole run on its own display layer (40): the
// catalogue of 44 props and what the player owns, the room locks, the
// purchases, the nine countdown pins, the dealt buy buttons with their ad
// badge and the gold offer, and the screen's views and controls. Its object
// is the root tagged "HouseScroll"; child 0 is the screen, whose child 0 is
// the scrolling strip. The rest of the game reaches it through
// house/HouseScreen.h.
class HouseManager : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static inline Ref<HouseManager> instance;

  // --- the scene's objects and settings -------------------------------------
  Ref<ViewObject> houseContainer;  // the strip; its local X is the scroll
  // Each lockable room's lock overlay (active = locked) and the follower
  // count that removes it.
  Ref<ViewObject> purpleRoomLock, bedRoomLock, baseRoomLock, garageLock, bathRoomLock,
      hobbyRoomLock, kitchenRoomLock, cinemaRoomLock, gymRoomLock;
  std::int32_t purpleRoomFollower = 0, bedRoomFollower = 0, baseRoomFollower = 0,
               garageFollower = 0, bathRoomFollower = 0, hobbyRoomFollower = 0,
               kitchenRoomFollower = 0, cinemaRoomFollower = 0, gymRoomFollower = 0;
  // The deal: three slot markers, three placeholders and the badge template.
  Ref<ViewObject> pos1, pos2, pos3;
  Ref<ViewObject> locked1, locked2, locked3;
  std::string buttonAd;  // the ad badge's template
  Ref<ViewObject> goldOffer, goldRush;
  Ref<Text> goldText;
  Ref<ViewObject> hand1;
  Ref<ViewObject> garageTimerPin;
  // The views and controls.
  Ref<ViewObject> homeScreen, returnHome, returnGame, customButtons;
  Ref<ViewObject> soundOn, soundOff, gdprButton;
  Ref<ViewObject> timedReward, textInfo, textInfo2;
  Ref<ViewObject> timedRewardFree, textInfoFree, textInfo2Free, collectionButtonFree;
  Ref<ViewObject> timedRewardRvFree, textInfoRvFree, textInfo2RvFree, collectionButtonRvFree;
  Ref<ViewObject> statueHolder, statueHand, statuePin;
  Ref<ViewObject> thorHammer, lulette;
  Ref<ViewObject> defaultWoman, defaultWoman2;
  // The heroine in each costume (the wardrobe's table names them).
  Ref<ViewObject> bunny, military, uniform, cardy, goat, cream, vampir, meat, harley, pumpkin,
      gypsy, lgbt, brusko;

  // --- state ---------------------------------------------------------------
  // The buy buttons that can be had now, in deal order; the deal shows the
  // first three.
  std::vector<Ref<ViewObject>> propList;
  std::int32_t counter = 1;  // the next placeholder the deal appends (4: all)
  std::string name;          // the prop being bought, or the one with the badge
  bool rewarded = false;     // the next purchase is paid by an ad
  Ref<ViewObject> adButton;  // the badge made last
  TweenHandle tween, tween2;
  bool tweenBool = true;  // the drift's direction: true = towards X -2420
  std::int32_t womanPos = 0;

  void Awake() override;
  void Start() override;

  // --- catalogue, locks and the list -----------------------------------------
  void Prices();
  void HousePropsCheck();
  void Enable();
  void RoomLocksCheck();
  void PropList();
  void PropListCheck();
  // The level-start unlock: every step the live follower count has reached.
  void HouseRoomLockCheck();
  // Rooms whose lock is off (the two open ones count), as the screen would
  // show them for the stored follower count.
  int RoomsOpen() const;
  int PropsOwned() const;

  // --- purchases --------------------------------------------------------------
  // The handler of catalogue row `row` and its arrival.
  void Purchase(const house::PropRow& row);
  void Complete(const house::PropRow& row);
  void DeleteFromList();
  // A milestone's prop: `handler` must be a reward prop. False otherwise.
  bool GrantProp(std::string_view handler);
  // The price of a prop's button; -1 when it has none.
  std::int32_t PriceOf(std::string_view handler) const;
  bool Owned(const house::PropRow& row) const;
  // For a player deciding whether to visit: the lowest price of a prop she
  // could buy now (open room, not owned), -1 when there is none; and what
  // every such prop of one room costs together.
  std::int32_t CheapestOnSale() const;
  std::int64_t RoomOnSaleCost(std::string_view room) const;

  // --- the deal, the badge and the gold offer --------------------------------
  Routine ThrowButtons();
  void ThrowButtonFunction();
  void LockedAdControl();
  void LockedButtonsResetPos();
  void ButtonAd();
  void OpenFromAds();
  void ButtonGoldOffer();
  void GoldOfferCompleted();
  // Whether a buy button carries the ad badge (a third child).
  static bool CarriesBadge(const ViewObject& button);

  // --- the countdown pins (slots 1 to 9) -----------------------------------
  void StartCountdown(int slot, int seconds);
  void OnEnd(int slot);
  void Collect(int slot);
  int Remaining(int slot) const;
  bool PinReady(int slot) const;
  ViewObject* PinButton(int slot) const;

  // --- views and controls ---------------------------------------------------
  void MansionOpen();
  void MansionEvent();
  void TweenAnim();
  void TweenRight();
  void TweenLeft();
  void TweenWait();
  void TweenAnimPause();
  void SoundCheck();
  void SoundOn();
  void SoundOff();
  void ShowBanner();
  void HideBanner();
  void OpenHideButtons();
  void CheckGDPROpen();
  void GdprButton();
  void MilestoneButtonOpen();
  void TimedRewardCheck();
  void TimedRewardCheckFree();
  void TimedRewardCheckRvFree();
  Routine CollectionCheckAB();
  void GiftStatueCheck();
  void GirlStatuePref();
  void ThorHammerHouse();
  void LuletteHouse();
  void NextLevel();
  void WomanPosCamera(ViewObject* skin);
  // The heroine: her look on the house screen, and the slide to her.
  void WomanCostumeCheck();
  void TweenSkinCheck();
  // Dragging the strip: the drift stops while the player drags and, if it
  // was running, goes on a second after she lets go.
  void DragStarted();
  void DragEnded();
  // Moves the strip by `dx`, within the drift's stretch.
  void ScrollBy(float dx);

 private:
  struct PropObjects {
    const house::PropRow* row = nullptr;
    Ref<ViewObject> holder, confetti, button, lockLook;
    std::int32_t price = 0;
    std::int32_t pos = 0;
    bool sellable = true;  // false when its data is unusable
  };
  struct PinSlot {
    Ref<Image> fill;
    Ref<Text> text;
    Ref<ViewObject> light, button, effect, slide;
    std::int32_t duration = 0;
    std::int32_t remaining = 0;
    RoutineHandle countdown;
  };

  bool OnSale(const PropObjects& p) const;
  void ResolveCatalogue();
  void ResolvePins();
  const PropObjects* Objects(const house::PropRow& row) const;
  const PropObjects* Objects(std::string_view handler) const;
  void OpenBay(const PropObjects& bay, float slideSeconds);
  void ScrollTo(float x, float seconds, std::function<void()> done = {});
  void SendPurchaseEvents(std::string_view handler);
  void RefreshGoldText();
  void LockLabels();
  void Fly(const Ref<ViewObject>& button, const Ref<ViewObject>& slot);
  void RemoveBadge(std::string_view why);
  void StopDrift();
  int SceneIndex() const;
  // The heroine as the stored states dress her: the worn costume's
  // character, else her default look; null while the guest takes her place.
  ViewObject* HeroineLook() const;
  Routine Countdown(int slot);
  Routine CollectRoutine(int slot);
  Routine GoldOfferRoutine();
  Routine SkinSlide();

  bool claimed_ = false;
  std::vector<PropObjects> props_;  // by catalogue row
  std::array<PinSlot, 9> pins_;
  RoutineHandle skinSlide_;
  TweenHandle purchaseScroll_;
  bool driftBeforeDrag_ = false;
};

// The heroine's character in each costume, in the wardrobe's table order
// (Bunny first).
inline constexpr std::array<Ref<ViewObject> HouseManager::*, 13> kCostumeCharacters = {
    &HouseManager::bunny,  &HouseManager::military, &HouseManager::uniform, &HouseManager::cardy,
    &HouseManager::goat,   &HouseManager::cream,    &HouseManager::vampir,  &HouseManager::meat,
    &HouseManager::harley, &HouseManager::pumpkin,  &HouseManager::gypsy,   &HouseManager::lgbt,
    &HouseManager::brusko,
};

}  // namespace fenomen
