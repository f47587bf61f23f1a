#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace fenomen {

class Registry;
class Image;
class Text;
class ViewObject;

// The gift that greets a returning player: a fan's gold, shown when the game
// was last closed at another time than now (the quit time is stored).
class GiftFollower : public Behaviour {
 public:
  static void Bind(Registry& registry);

  std::vector<std::string> followerTexts;  // text ids, one drawn per showing
  std::vector<std::string> profilePics;
  std::int32_t minGold = 0;
  std::int32_t maxGold = 0;
  Ref<Image> profilePic;
  Ref<Text> followerText;
  Ref<Text> goldAmountGift;
  Ref<Text> goldForHouse;
  Ref<ViewObject> golds;
  Ref<ViewObject> giftHolder;
  std::int32_t goldAmount = 0;

  void Start() override;
  void OnApplicationQuit() override;

  // The collect button.
  void UpdateAndShotGoldCor();

 private:
  Routine Collect();
  bool collected_ = false;
};

}  // namespace fenomen
