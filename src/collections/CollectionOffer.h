#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Text;
class ViewObject;

// The collection offer a level pops up (child 0 of the object tagged
// "CollectionHolder"): the first two items still to collect, each with its
// own watch button, or the last one alone. Each time it opens it rebuilds
// itself from the keys; with nothing left to collect it closes at once.
class CollectionOffer : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr const char* kHolderTag = "CollectionHolder";
  static constexpr int kGold = 100;
  // Each item object's two looks: the first place's and the second's.
  static constexpr int kFirstLookChild = 6;
  static constexpr int kSecondLookChild = 7;

  // The items on offer, in the order proposed.
  std::vector<Ref<ViewObject>> collectionList;
  Ref<ViewObject> pos1, pos2, pos3;
  Ref<ViewObject> jacket, shoe, lipstick, parfume, purse, watch, sunglasses, phone;
  // The item whose video is being watched, by name; an unseen text.
  Ref<Text> name;

  void OnEnable() override;

  // The reward of placement 22: the chosen item, 100 gold and the collection
  // screen.
  void OpenFromAds();

  // The offer of the level on stage, or null.
  static CollectionOffer* OnStage(Engine& engine);

 private:
  ViewObject* ItemObject(int item) const;
  void Place(ViewObject& item, const Ref<ViewObject>& anchor, bool firstLook);
};

}  // namespace fenomen
