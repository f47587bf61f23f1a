/*
 * Offers gold at start, unless the game was closed around the same time. OnApplicationQuit stores
 * day, hour and minute; the next Start compares them with the clock, draws a picture, a text and
 * an amount, and shows the holder. The collect button then starts Collect, which pays the amount
 * drawn at Start.
 */
#include "followers/GiftFollower.h"

#include <cmath>

#include "economy/GoldManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/LocalClock.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "state/Keys.h"

namespace fenomen {

void GiftFollower::Start() {
  PrefStore& store = Store();
  // Testing one key is enough, since OnApplicationQuit writes all three together.
  if (!keys::FGiftM.Has(store)) return;  // the first launch: no gift
  const LocalDateTime now = GetEngine().Services().Clock().Now();
  const bool sameHour = static_cast<float>(now.day) == keys::FGiftD.Get(store) &&
                        static_cast<float>(now.hour) == keys::FGiftH.Get(store);
  // Within the same day and hour, a quit at minute 20 gives no gift at minute 21, but does at
  // minute 22.
  if (sameHour && std::fabs(static_cast<float>(now.minute) - keys::FGiftM.Get(store)) <= 1.0f) {
    return;  // only a moment away
  }
  Random& random = GetEngine().GetRandom();
  // An empty list is skipped because there would be no entry to draw.
  if (profilePic && !profilePics.empty()) {
    profilePic->SetSprite(
        profilePics[static_cast<std::size_t>(random.Index(static_cast<int>(profilePics.size())))]);
  }
  if (followerText && !followerTexts.empty()) {
    followerText->SetTextId(followerTexts[static_cast<std::size_t>(
        random.Index(static_cast<int>(followerTexts.size())))]);
  }
  // Kept in a field so that the label and the later payment use the same draw.
  goldAmount = random.Range(minGold, maxGold);
  if (goldAmountGift) goldAmountGift->SetText(std::to_string(goldAmount));
  if (goldForHouse) goldForHouse->SetText(GoldManager::Digits(keys::Gold.Get(Store())));
  if (giftHolder) giftHolder->SetActive(true);
}

void GiftFollower::OnApplicationQuit() {
  const LocalDateTime now = GetEngine().Services().Clock().Now();
  PrefStore& store = Store();
  // Whole numbers this small are exact as floats, which lets Start compare day and hour with ==.
  keys::FGiftM.Set(store, static_cast<float>(now.minute));
  keys::FGiftH.Set(store, static_cast<float>(now.hour));
  keys::FGiftD.Set(store, static_cast<float>(now.day));
}

void GiftFollower::UpdateAndShotGoldCor() {
  // One gift, one payment: a second tap while the coins fly pays nothing.
  if (collected_) return;
  collected_ = true;
  StartRoutine(Collect());
}

Routine GiftFollower::Collect() {
  co_await Seconds(1.5);
  if (GoldManager* wallet = GoldManager::instance.Get())
    wallet->GiveGold(goldAmount, gold_source::kGift);
  // The balance is read from the store again after the payment, so the label shows the new total.
  co_await NextFrame();
  if (goldForHouse) goldForHouse->SetText(GoldManager::Digits(keys::Gold.Get(Store())));
  if (golds) golds->SetActive(false);
}

void GiftFollower::Bind(Registry& registry) {
  registry.Add<GiftFollower>("GiftFollower")
      .Field("followerTexts", &GiftFollower::followerTexts)
      .Field("profilePics", &GiftFollower::profilePics)
      .Field("minGold", &GiftFollower::minGold)
      .Field("maxGold", &GiftFollower::maxGold)
      .Field("profilePic", &GiftFollower::profilePic)
      .Field("followerText", &GiftFollower::followerText)
      .Field("goldAmountGift", &GiftFollower::goldAmountGift)
      .Field("goldForHouse", &GiftFollower::goldForHouse)
      .Field("golds", &GiftFollower::golds)
      .Field("giftHolder", &GiftFollower::giftHolder)
      .Op("UpdateAndShotGoldCor", &GiftFollower::UpdateAndShotGoldCor);
}

}  // namespace fenomen
