// HouseManager: the 44 purchase handlers and their arrivals.
#include <algorithm>
#include <functional>
#include <string>

#include "analytics/GameEvents.h"
#include "economy/GoldLedger.h"
#include "economy/GoldManager.h"
#include "house/HouseManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

void PropEvent(Engine& engine, const std::string& name) {
  engine.Services().GetProductAnalytics().Progression(ProgressionStatus::Start, "HouseProps", name);
}

}  // namespace

// Stores the prop as owned, then scrolls the strip to it; Complete shows it on arrival. Reward
// props skip gold, events and the list, free ones skip only the payment, and paid ones need enough
// gold or the rewarded flag.
void HouseManager::Purchase(const house::PropRow& row) {
  const PropObjects* p = Objects(row);
  if (p == nullptr) return;
  if (!p->sellable) {
    GetLog().Warning("house: {} cannot be had: the scene lacks it", row.handler);
    return;
  }
  PrefStore& store = Store();
  Engine& engine = GetEngine();
  const std::string handler = row.handler;

  if (row.shape == house::PropShape::Reward) {
    // Stored before the scroll starts, so the prop is owned even if the arrival never comes.
    row.key->Set(store, 1);
    // The row is captured by reference and used when the scroll ends, so it must be a catalogue
    // row and not a local copy.
    ScrollTo(static_cast<float>(p->pos), 1.3f, [this, &row] { Complete(row); });
    return;
  }

  bool byAd = false;
  if (row.shape == house::PropShape::Free) {
    // DeleteFromList picks the button to drop by this name, so it has to be set before that call.
    name = handler;
    PropEvent(engine, handler + "_Gold");
    row.key->Set(store, 1);
    if (hand1) hand1->SetActive(false);
  } else {
    // The stored balance decides, and the wallet must hold it too: a price
    // above either buys nothing, whoever calls.
    GoldManager* wallet = GoldManager::instance.Get();
    // The lower of the two amounts counts. With 500 stored, 300 in the wallet and a price of 400,
    // the balance is 300 and the purchase is refused.
    auto balance = [&] {
      const std::int32_t stored = keys::Gold.Get(store);
      return wallet != nullptr ? std::min(stored, wallet->gold) : stored;
    };
    // Without a wallet nothing can be charged, so only a purchase paid by an ad goes on.
    const bool payable = wallet != nullptr;
    if ((!payable || balance() < p->price) && !rewarded) {
      if (goldOffer) goldOffer->SetActive(true);
    }
    if ((!payable || balance() < p->price) && !rewarded) return;
    // Kept in a local because the flag is cleared below, while the choice of events at the end
    // still needs the answer.
    byAd = rewarded;
    name = handler;
    if (byAd) {
      PropEvent(engine, handler + "_Rewarded");
      // One ad pays for one prop; left set, the next purchase would be free as well.
      rewarded = false;
      row.key->Set(store, 1);
    } else {
      PropEvent(engine, handler + "_Gold");
      // A prop already owned is never paid twice.
      const bool charge = !Owned(row);
      // The gold and the prop reach the save together.
      PrefStore::Batch batch(store);
      // Keep charge worked out above this write: Owned has to answer for the state before the
      // purchase.
      row.key->Set(store, 1);
      // The wallet cannot be null here, as a purchase without one and without an ad has already
      // returned.
      if (charge) wallet->SpendGold(p->price, gold_source::kHouse);
    }
    RefreshGoldText();
  }
  ScrollTo(static_cast<float>(p->pos), 1.3f, [this, &row] { Complete(row); });
  if (p->button) p->button->SetActive(false);
  // This one prop sends no Mansion_Purchase events when an ad pays for it. Bought with gold, it
  // sends them like the others.
  const bool quietAdPurchase = byAd && handler == "BaseRoom_HockeyDart";
  if (!quietAdPurchase) SendPurchaseEvents(handler);
  DeleteFromList();
}

// Shows what Purchase has stored, in one of two ways. A row with a bay loses its lock look and has
// its door moved; for the others the holder is switched on. Nothing is saved here.
void HouseManager::Complete(const house::PropRow& row) {
  const PropObjects* p = Objects(row);
  if (p == nullptr || !p->holder) return;
  if (row.bay != 0) {
    if (p->lockLook) p->lockLook->SetActive(false);
    if (p->confetti) p->confetti->SetActive(true);
    // The door is the holder's first grandchild. It moves to local Y 300 within one second, and a
    // holder without that structure is left as it is.
    if (ViewObject* frame = p->holder->Child(0)) {
      if (ViewObject* leaf = frame->Child(0)) GetEngine().GetTweens().MoveLocalY(*leaf, 300, 1);
    }
    if (row.bay == 1 && garageTimerPin) garageTimerPin->SetActive(true);
    return;
  }
  p->holder->SetActive(true);
  if (p->confetti) p->confetti->SetActive(true);
}

// True means the handler names a reward prop. It does not promise the prop was stored, since
// Purchase still returns early for one that is not sellable.
bool HouseManager::GrantProp(std::string_view handler) {
  const house::PropRow* row = house::FindProp(handler);
  if (row == nullptr || row->shape != house::PropShape::Reward) return false;
  Purchase(*row);
  return true;
}

void HouseManager::ScrollTo(float x, float seconds, std::function<void()> done) {
  if (!houseContainer) {
    // With no strip to move, the arrival happens at once, so the prop is still shown.
    if (done) done();
    return;
  }
  // A scroll still running arrives at once, so its prop is shown too.
  purchaseScroll_.Kill(true);
  // The callback holds this reference and tests it, because done itself captures a bare this that
  // may be gone when the scroll ends.
  Ref<HouseManager> self(*this);
  purchaseScroll_ = GetEngine().GetTweens().MoveLocalX(*houseContainer, x, seconds);
  if (done) {
    purchaseScroll_.OnComplete([self, done = std::move(done)] {
      if (self) done();
    });
  }
}

// Sends four names, each through SendProgressionAndDesign. For BaseRoom_HockeyDart at scene index
// 7 they are Mansion_Purchase, Mansion_Purchase_Level7, Mansion_Purchase_BaseRoom_HockeyDart and
// Mansion_Purchase_BaseRoom_HockeyDart_Level7.
void HouseManager::SendPurchaseEvents(std::string_view handler) {
  ProductAnalytics& analytics = GetEngine().Services().GetProductAnalytics();
  const std::string level = std::to_string(SceneIndex());
  const std::string prop = "Mansion_Purchase_" + std::string(handler);
  SendProgressionAndDesign(analytics, "House", "Mansion_Purchase");
  SendProgressionAndDesign(analytics, "House", "Mansion_Purchase_Level" + level);
  SendProgressionAndDesign(analytics, "House", prop);
  SendProgressionAndDesign(analytics, "House", prop + "_Level" + level);
}

// Drops dead references and the button whose object name equals name. Purchase puts the handler
// there, so a buy button must be named exactly like its handler.
void HouseManager::DeleteFromList() {
  std::erase_if(propList, [this](const Ref<ViewObject>& button) {
    return !button || button->Name() == name;
  });
  // Deals again, so the buttons behind the removed one move up into the three places.
  StartRoutine(ThrowButtons());
}

}  // namespace fenomen
