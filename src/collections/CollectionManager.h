#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Text;
class ViewObject;

// The collection screen (its object tagged "Collection"): the eight items,
// collected ones in colour and the others greyed, and once one is collected
// the timed chest. Each time it opens it rebuilds its view from the keys.
class CollectionManager : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr int kChestSecondsAfterTutorial = 600;

  // The item chosen on the screen, by name ("Jacket" ... "Phone"); an
  // unseen text.
  Ref<Text> name;
  Ref<ViewObject> timedReward;
  Ref<ViewObject> textInfo;
  Ref<ViewObject> textInfo2;
  Ref<ViewObject> textInfo3;
  Ref<ViewObject> orb;
  Ref<ViewObject> chestAnim;
  Ref<ViewObject> collectionTutorial;
  Ref<ViewObject> chestReward;
  // Optional: "3 of 8" and the hint shown until the chest is.
  Ref<Text> progressText;
  Ref<ViewObject> chestHint;
  // Per item: the coloured item, its uncollected look ("B") and what pops
  // in when it is granted ("R").
  Ref<ViewObject> jacket, shoe, lipstick, parfume, purse, watch, sunglasses, phone;
  Ref<ViewObject> jacketB, shoeB, lipstickB, parfumeB, purseB, watchB, sunglassesB, phoneB;
  Ref<ViewObject> jacketR, shoeR, lipstickR, parfumeR, purseR, watchR, sunglassesR, phoneR;

  void OnEnable() override;

  // Chooses an item by its name.
  void Choose(const std::string& item);
  // The video of placement 21 for the chosen item; its reward is OpenFromAds.
  void ClaimButton();
  // The chosen item at once, without a video.
  void ClaimButtonPhone();
  void OpenFromAds();
  void CollectionCheck();
  void CollectionCheckWithTween();
  void TimedRewardCheck();
  void EffectClose();
  void TutorialDone();
  void ChestEvent();
  // The chest paid: its reveal (the prize, the glow, the chest's animation)
  // and the hint for the next one, and the chest's event.
  void ChestOpened();

 private:
  struct ItemViews;
  ItemViews Views(int item) const;
  void ShowItem(int item, bool collected);
  void PopIn(int item);
  // The chosen item when it is one still to collect, else -1.
  int ChosenToCollect() const;
};

}  // namespace fenomen
