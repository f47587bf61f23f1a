/*
 * Runs the house screen: it pairs catalogue props with their scene objects, shows what the player
 * owns, opens room locks and keeps the list of buy buttons on offer. Awake claims the single
 * instance and fills props_ and pins_, which Start then uses for prices, owned props and
 * countdowns. Enable brings the screen up to date from the saved gold and followers, opening locks
 * before it refills the list, because props of a locked room are left out. HouseRoomLockCheck
 * works through pending unlocks and opens the screen itself. props_ runs parallel to
 * house::Props(), and Objects relies on that shared index.
 */
#include "house/HouseManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "analytics/GameEvents.h"
#include "economy/GoldManager.h"
#include "followers/Follower.h"
#include "house/HousePin.h"
#include "house/HouseProp.h"
#include "house/HouseRoomLocks.h"
#include "house/HouseRules.h"
#include "house/HouseScreen.h"
#include "level/FenomenManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Text.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

// Every object under `top`, inactive ones included, in hierarchy order.
void VisitTree(ViewObject& top, const std::function<void(ViewObject&)>& visit) {
  visit(top);
  for (const auto& child : top.Children())
    VisitTree(*child, visit);
}

// The walk cannot stop early, so the null test on found is what makes the first match in hierarchy
// order win.
ViewObject* FindNamed(ViewObject* top, std::string_view name) {
  if (top == nullptr) return nullptr;
  ViewObject* found = nullptr;
  VisitTree(*top, [&](ViewObject& o) {
    if (found == nullptr && !o.IsDestroyed() && o.Name() == name) found = &o;
  });
  return found;
}

}  // namespace

// --- creation and start --------------------------------------------------------

void HouseManager::Awake() {
  // An instance that fails the claim resolves nothing, and claimed_ makes Start skip it too, so it
  // starts no countdowns of its own.
  claimed_ = ClaimPersistentSingleton(*this, instance);
  if (!claimed_) return;
  ResolveCatalogue();
  ResolvePins();
}

void HouseManager::Start() {
  if (!claimed_) return;
  Prices();
  HousePropsCheck();
  StartRoutine(CollectionCheckAB());
  // Slots count from 1 and pins_ from 0, so slot 8 reads pins_[7].
  for (const int slot : {1, 2, 3, 8, 4, 5, 6, 7, 9})
    StartCountdown(slot, pins_[static_cast<std::size_t>(slot - 1)].duration);
}

void HouseManager::ResolveCatalogue() {
  const auto rows = house::Props();
  // Each catalogue row gets an entry before the tree is searched, so a prop without a spot in the
  // scene still has its row pointer and can be reported below.
  props_.assign(rows.size(), PropObjects{});
  for (std::size_t i = 0; i < rows.size(); ++i)
    props_[i].row = &rows[i];
  Log& log = GetLog();
  VisitTree(GetObject(), [&](ViewObject& o) {
    const HouseProp* spot = o.Get<HouseProp>();
    if (spot == nullptr) return;
    const house::PropRow* row = house::FindProp(spot->handler);
    if (row == nullptr) {
      log.Error("house: {} names the prop \"{}\", which the catalogue does not have", o.Path(),
                spot->handler);
      return;
    }
    // The distance between the found row and the first one is the prop's index, valid because
    // FindProp returns a row of the same array.
    PropObjects& p = props_[static_cast<std::size_t>(row - rows.data())];
    if (p.holder) {
      log.Error("house: {} is a second spot of \"{}\"; the first one stays", o.Path(),
                spot->handler);
      return;
    }
    p.holder = spot->holder;
    // A prop the catalogue gives no celebration (the helicopter) arrives quietly.
    if (row->confetti != nullptr) p.confetti = spot->confetti;
    p.lockLook = spot->lockLook;
    p.price = spot->price;
    p.pos = spot->pos;
    // A car also needs its lockLook, since PropList judges a bay by that object rather than by the
    // holder.
    if (!p.holder || (row->bay != 0 && !p.lockLook)) {
      log.Error("house: {} lacks the objects that show \"{}\"; it cannot be had", o.Path(),
                spot->handler);
      p.sellable = false;
    }
    if (p.price < 0) {
      log.Error("house: \"{}\" has a price below zero ({}); it cannot be bought", spot->handler,
                p.price);
      p.sellable = false;
    }
  });
  // Runs after the walk, when it is certain which props had no spot. A missing holder also ends
  // sellable; a missing button is only left empty, which PropList and OnSale test for themselves.
  std::vector<std::string> missing;
  for (PropObjects& p : props_) {
    if (!p.holder) {
      missing.emplace_back(p.row->handler);
      p.sellable = false;
    }
    if (p.row->button) {
      p.button = Ref<ViewObject>(FindNamed(customButtons.Get(), p.row->handler));
      if (!p.button) missing.emplace_back(fmt::format("{} (its buy button)", p.row->handler));
    }
  }
  if (!missing.empty()) {
    log.Warning("house: the scene lacks {}; those props stay out of reach",
                fmt::join(missing, ", "));
  }
}

void HouseManager::ResolvePins() {
  VisitTree(GetObject(), [&](ViewObject& o) {
    const HousePin* pin = o.Get<HousePin>();
    if (pin == nullptr) return;
    // The range test has to come before the index below: slots 1 to 9 map to 0 to 8. If two pins
    // name one slot, the later one in hierarchy order overwrites the earlier, unlike props, where
    // the first spot stays.
    if (pin->slot < 1 || pin->slot > 9 || pin->duration < 0) {
      GetLog().Error(
          "house: the pin {} has slot {} and duration {}; pins are slots 1 to 9 of "
          "0 seconds or more",
          o.Path(), pin->slot, pin->duration);
      return;
    }
    PinSlot& slot = pins_[static_cast<std::size_t>(pin->slot - 1)];
    slot.fill = pin->fill;
    slot.text = pin->text;
    slot.light = pin->light;
    slot.button = pin->button;
    slot.effect = pin->effect;
    slot.slide = pin->slide;
    slot.duration = pin->duration;
  });
}

const HouseManager::PropObjects* HouseManager::Objects(const house::PropRow& row) const {
  const auto rows = house::Props();
  // The index comes from the row's address, so only a row of the catalogue itself is accepted and
  // a copy of one gives null. The size test below covers an instance whose props_ was never
  // filled.
  if (&row < rows.data() || &row >= rows.data() + rows.size()) return nullptr;
  const auto index = static_cast<std::size_t>(&row - rows.data());
  return index < props_.size() ? &props_[index] : nullptr;
}

const HouseManager::PropObjects* HouseManager::Objects(std::string_view handler) const {
  const house::PropRow* row = house::FindProp(handler);
  return row != nullptr ? Objects(*row) : nullptr;
}

std::int32_t HouseManager::PriceOf(std::string_view handler) const {
  const PropObjects* p = Objects(handler);
  // Having a button is enough, so the sofa reports its price although it cannot be bought. An
  // unknown handler or a prop without a button gives -1.
  return p != nullptr && p->row->button ? p->price : -1;
}

bool HouseManager::Owned(const house::PropRow& row) const {
  return row.key->Get(Store()) == 1;
}

int HouseManager::SceneIndex() const {
  return GetEngine().ActiveSceneIndex();
}

// --- prices and owned props ------------------------------------------------------

void HouseManager::Prices() {
  for (const PropObjects& p : props_) {
    if (!p.row->button || !p.button) continue;
    // The price text sits at child 1 of the button's child 1; a button without that nesting is
    // passed over.
    ViewObject* pill = p.button->Child(1);
    ViewObject* label = pill != nullptr ? pill->Child(1) : nullptr;
    if (Text* text = label != nullptr ? label->Get<Text>() : nullptr) {
      text->SetText(GoldManager::Digits(p.price));
    }
  }
}

void HouseManager::HousePropsCheck() {
  // The hand points at the free armchair until it is had.
  if (hand1 && keys::chairPufHolder.Get(Store()) == 1) hand1->SetActive(false);
  for (const PropObjects& p : props_) {
    if (!Owned(*p.row) || !p.holder) continue;
    if (p.row->bay != 0) {
      // A car has no object to switch on, so its bay is opened instead, with a short slide of 0.1
      // seconds.
      OpenBay(p, 0.1f);
    } else {
      p.holder->SetActive(true);
    }
  }
}

void HouseManager::OpenBay(const PropObjects& bay, float slideSeconds) {
  if (bay.lockLook) bay.lockLook->SetActive(false);
  ViewObject* frame = bay.holder ? bay.holder->Child(0) : nullptr;
  // The part that slides is the first child of the holder's first child. If either is missing, the
  // lock look is still hidden but nothing moves.
  if (ViewObject* leaf = frame != nullptr ? frame->Child(0) : nullptr) {
    GetEngine().GetTweens().MoveLocalY(*leaf, 300, slideSeconds);
  }
  if (bay.row->bay == 1 && garageTimerPin) garageTimerPin->SetActive(true);
}

// --- showing the screen -------------------------------------------------------

void HouseManager::Enable() {
  // The screen draws on its own layer over any scene: there is no camera to
  // re-point here.
  Invoke("HideBanner", 1);
  SoundCheck();
  RoomLocksCheck();
  CheckGDPROpen();
  PropList();
  GiftStatueCheck();
  ThorHammerHouse();
  LuletteHouse();
  // Read after ThorHammerHouse and LuletteHouse have run, because their objects' active state
  // decides whether a guest is present; with one there, the costume check is skipped.
  const bool guest = (thorHammer && thorHammer->ActiveSelf()) || (lulette && lulette->ActiveSelf());
  if (!guest) WomanCostumeCheck();
  FenomenManager* level = FenomenManager::instance.Get();
  // HouseRoomLockCheck clears this flag before it opens the house. The next Enable then skips
  // TweenSkinCheck once and sets the flag again, so later visits run it as usual.
  if (level == nullptr || level->tweenSkinCheckBool) {
    TweenSkinCheck();
  } else {
    level->tweenSkinCheckBool = true;
  }
  RefreshGoldText();
  LockLabels();
}

void HouseManager::RefreshGoldText() {
  if (goldText) goldText->SetText(GoldManager::Digits(keys::Gold.Get(Store())));
}

// --- room locks ----------------------------------------------------------------

void HouseManager::RoomLocksCheck() {
  const float follower = keys::Follower.Get(Store());
  for (const house::RoomLock& room : house::RoomLocks()) {
    ViewObject* lock = (this->*room.lock).Get();
    if (lock == nullptr || !lock->ActiveSelf()) continue;
    // Reaching the requirement exactly opens the room. A lock that is already hidden was passed
    // over above, so the list is reset only when a room newly opens.
    if (follower < static_cast<float>(this->*room.follower)) continue;
    lock->SetActive(false);
    // Emptied so that PropList, which Enable calls next, deals the list afresh with the new room's
    // props in catalogue order.
    propList.clear();
    LockedButtonsResetPos();
    counter = 1;
  }
}

void HouseManager::LockLabels() {
  const float follower = keys::Follower.Get(Store());
  for (const house::RoomLock& room : house::RoomLocks()) {
    ViewObject* lock = (this->*room.lock).Get();
    if (lock == nullptr || !lock->ActiveSelf()) continue;
    // Clamped at zero so that the label never shows a negative need. With 100000 required and
    // 98800.5 followers, need is 1199.5 and n is rounded up to 1200.
    const float need = std::max(static_cast<float>(this->*room.follower) - follower, 0.0f);
    // "n" picks the grammar's form, "count" is the number as shown ("1.2K").
    SetTextIdOf(lock->Find("Plate/Need"), "house.lock.need",
                {{"n", static_cast<long long>(std::ceil(need))},
                 {"count", Follower::FollowerSimplifier(need)}});
  }
}

int HouseManager::RoomsOpen() const {
  const float follower = keys::Follower.Get(Store());
  int open = 2;  // the living room and the garden
  for (const house::RoomLock& room : house::RoomLocks()) {
    const ViewObject* lock = (this->*room.lock).Get();
    // Either sign counts: a hidden lock, or enough followers while the lock is still drawn because
    // RoomLocksCheck has not run since. A missing lock object leaves the decision to the
    // followers.
    const bool unlocked = lock != nullptr && !lock->ActiveSelf();
    if (unlocked || follower >= static_cast<float>(this->*room.follower)) ++open;
  }
  return open;
}

int HouseManager::PropsOwned() const {
  return static_cast<int>(std::count_if(props_.begin(), props_.end(),
                                        [this](const PropObjects& p) { return Owned(*p.row); }));
}

bool HouseManager::OnSale(const PropObjects& p) const {
  // Ownership is read from the store here, while PropList goes by what is visible in the scene. A
  // prop must also be listed, sellable and have its button before its room is considered.
  if (!p.row->listed || !p.sellable || !p.button || Owned(*p.row)) return false;
  if (house::IsOpenRoom(p.row->room)) return true;
  const house::RoomLock* room = house::FindRoomLock(p.row->room);
  if (room == nullptr) return false;
  const ViewObject* lock = (this->*room->lock).Get();
  const bool unlocked = lock != nullptr && !lock->ActiveSelf();
  return unlocked || keys::Follower.Get(Store()) >= static_cast<float>(this->*room->follower);
}

std::int32_t HouseManager::CheapestOnSale() const {
  // -1 stands for nothing on sale, so the first prop found always replaces it: prices 500, 300 and
  // 400 give 500, then 300, and stay there. Prices below zero cannot interfere, as
  // ResolveCatalogue made those props unsellable.
  std::int32_t cheapest = -1;
  for (const PropObjects& p : props_) {
    if (OnSale(p) && (cheapest < 0 || p.price < cheapest)) cheapest = p.price;
  }
  return cheapest;
}

std::int64_t HouseManager::RoomOnSaleCost(std::string_view room) const {
  // Summed in 64 bits, since several 32-bit prices together may exceed the range of one.
  std::int64_t cost = 0;
  for (const PropObjects& p : props_) {
    if (p.row->room == room && OnSale(p)) cost += p.price;
  }
  return cost;
}

// --- the list of buyable props -------------------------------------------------

void HouseManager::PropList() {
  for (const PropObjects& p : props_) {
    if (!p.row->listed || !p.sellable || !p.button) continue;
    if (!house::IsOpenRoom(p.row->room)) {
      const house::RoomLock* room = house::FindRoomLock(p.row->room);
      const ViewObject* lock = room != nullptr ? (this->*room->lock).Get() : nullptr;
      // Here the lock must really be hidden; enough followers alone do not do, unlike in OnSale.
      // That is why RoomLocksCheck runs first in Enable.
      if (lock == nullptr || lock->ActiveSelf()) continue;
    }
    const bool onShow =
        p.row->bay != 0 ? !(p.lockLook && p.lockLook->ActiveSelf()) : p.holder->ActiveSelf();
    if (onShow) continue;
    // The list survives between calls, so buttons already in it are skipped; running this twice
    // adds no duplicates and keeps the present order.
    const bool listed =
        std::any_of(propList.begin(), propList.end(),
                    [&p](const Ref<ViewObject>& b) { return b.Get() == p.button.Get(); });
    if (!listed) propList.push_back(p.button);
  }
}

void HouseManager::PropListCheck() {
  // The three placeholders go in only when no prop is left to offer, so they are never mixed with
  // buy buttons by this call.
  if (!propList.empty()) return;
  for (const Ref<ViewObject>& placeholder : {locked1, locked2, locked3})
    propList.push_back(placeholder);
}

// --- the level-start unlock ------------------------------------------------------

void HouseManager::HouseRoomLockCheck() {
  PrefStore& store = Store();
  Engine& engine = GetEngine();
  // Kept optional so that StepsToRun can tell a player with no record from one whose saved value
  // is 0.
  std::optional<int> before;
  if (keys::HouseLock.Has(store)) before = keys::HouseLock.Get(store);
  const std::vector<house::UnlockStep> steps =
      house::StepsToRun(before, Follower::LiveCount(store));
  ProductAnalytics& analytics = engine.Services().GetProductAnalytics();
  TweenHandle scroll;
  for (const house::UnlockStep& step : steps) {
    SendProgressionAndDesign(analytics, "House", "Room_Unlocked");
    SendProgressionAndDesign(analytics, "House", "Room_Unlocked_Follower_100K");
    // Cleared before house::Open, so that the next Enable finds it false and leaves out the skin
    // check.
    if (FenomenManager* level = FenomenManager::instance.Get()) level->tweenSkinCheckBool = false;
    if (Follower* board = Follower::instance.Get()) board->HidePanel();
    house::Open(engine);
    MansionOpen();
    // One scroll at a time: the last step's position is where the house ends.
    scroll.Kill();
    if (houseContainer) scroll = engine.GetTweens().MoveLocalX(*houseContainer, step.stripX, 0.1f);
    ViewObject* rooms = houseContainer ? houseContainer->Child(0) : nullptr;
    ViewObject* room = rooms != nullptr ? rooms->Child(step.room) : nullptr;
    if (ViewObject* marker = room != nullptr ? room->Child(step.child) : nullptr) {
      marker->SetActive(true);
    } else {
      GetLog().Warning("house: no unlock marker at room {} child {}", step.room, step.child);
    }
    // Saved inside the loop, so the record advances with each step: a step whose before is 2
    // stores 3. This happens even when the marker was not found, so a missing marker does not
    // bring the step back.
    keys::HouseLock.Set(store, step.before + 1);
  }
}

}  // namespace fenomen
