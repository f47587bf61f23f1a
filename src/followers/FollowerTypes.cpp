#include "followers/FollowerTypes.h"

#include "followers/Follower.h"
#include "followers/FollowerCount.h"
#include "followers/FollowerDown.h"
#include "followers/FollowerHolder.h"
#include "followers/FollowerUp.h"
#include "followers/GiftFollower.h"
#include "followers/LeaderLoser.h"
#include "followers/LeaderWinner.h"
#include "followers/Update50K.h"
#include "platform/core/Image.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void RegisterFollowerTypes(Registry& registry) {
  registry.Add<Follower>("Follower")
      .Field("pello", &Follower::pello)
      .Field("mirela", &Follower::mirela)
      .Field("marlow", &Follower::marlow)
      .Field("suvi", &Follower::suvi)
      .Field("sani", &Follower::sani)
      .Field("rasko", &Follower::rasko)
      .Field("tobin", &Follower::tobin)
      .Field("nayra", &Follower::nayra)
      .Field("dario", &Follower::dario)
      .Field("pelloT", &Follower::pelloT)
      .Field("mirelaT", &Follower::mirelaT)
      .Field("marlowT", &Follower::marlowT)
      .Field("suviT", &Follower::suviT)
      .Field("saniT", &Follower::saniT)
      .Field("raskoT", &Follower::raskoT)
      .Field("tobinT", &Follower::tobinT)
      .Field("nayraT", &Follower::nayraT)
      .Field("darioT", &Follower::darioT)
      .Field("youT", &Follower::youT)
      .Field("positionMove", &Follower::positionMove)
      .Field("playerNames", &Follower::playerNames)
      .Field("topTenNames", &Follower::topTenNames)
      .Field("topTenAvatars", &Follower::topTenAvatars)
      .Field("topTenMin", &Follower::topTenMin)
      .Field("topTenMax", &Follower::topTenMax)
      .Field("topTenMinAfter", &Follower::topTenMinAfter)
      .Field("topTenMaxAfter", &Follower::topTenMaxAfter)
      .Field("loserPanel", &Follower::loserPanel)
      .Field("winnerPanelForRect", &Follower::winnerPanelForRect)
      .Op("FindCam", &Follower::FindCam)
      .Op("LevelAdd", &Follower::LevelAdd)
      .Op("SetFollowers", &Follower::SetFollowers)
      .Op("UpdateShow", &Follower::UpdateShow)
      .Op("CreateTopTen", &Follower::CreateTopTen)
      .Op("ChangeIncreaseRate", &Follower::ChangeIncreaseRate)
      .Op("NamesCheck", &Follower::NamesCheck);

  registry.Add<LeaderLoser>("LeaderLoser")
      .Field("timerSpeed", &LeaderLoser::timerSpeed)
      .Field("names", &LeaderLoser::names)
      .Field("avatars", &LeaderLoser::avatars)
      .Op("CallFollerUp", &LeaderLoser::CallFollerUp)
      .Op("HideBanner", &LeaderLoser::HideBanner);

  registry.Add<LeaderWinner>("LeaderWinner")
      .Field("firstColor", &LeaderWinner::firstColor)
      .Field("secoundColor", &LeaderWinner::secoundColor)
      .Field("thirdColor", &LeaderWinner::thirdColor)
      .Op("ModifyOrder", &LeaderWinner::ModifyOrder);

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

  registry.Add<Update50K>("Update50K").Field("followerText", &Update50K::followerText);
  registry.Add<FollowerCount>("FollowerCount")
      .Field("number", &FollowerCount::number)
      .Field("follower", &FollowerCount::follower);
  registry.Add<FollowerUp>("FollowerUp")
      .Field("text", &FollowerUp::text)
      .Field("num", &FollowerUp::num);
  registry.Add<FollowerDown>("FollowerDown")
      .Field("text", &FollowerDown::text)
      .Field("num", &FollowerDown::num);
  registry.Add<FollowerHolder>("FollowerHolder")
      .Op("OpenMileStonePanel", &FollowerHolder::OpenMileStonePanel);
}

}  // namespace fenomen
