/*
 * Calls Bind on nine behaviours in turn, so that one call registers the whole follower group. A
 * behaviour added to the group needs its own Bind call here before the registry knows it under its
 * name.
 */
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
#include "platform/core/Registry.h"

namespace fenomen {

void RegisterFollowerTypes(Registry& registry) {
  Follower::Bind(registry);
  LeaderLoser::Bind(registry);
  LeaderWinner::Bind(registry);
  GiftFollower::Bind(registry);
  Update50K::Bind(registry);
  FollowerCount::Bind(registry);
  FollowerUp::Bind(registry);
  FollowerDown::Bind(registry);
  FollowerHolder::Bind(registry);
}

}  // namespace fenomen
