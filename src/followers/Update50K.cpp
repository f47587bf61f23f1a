#include "followers/Update50K.h"

#include "followers/Follower.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Text.h"

namespace fenomen {

void Update50K::OnEnable() {
  if (!followerText) return;
  followerText->SetText("+" + Follower::FollowerSimplifier(Follower::LiveCount(Store()) * 0.1f));
}

}  // namespace fenomen
