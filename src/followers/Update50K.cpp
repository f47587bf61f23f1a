#include "followers/Update50K.h"

#include "followers/Follower.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Text.h"

namespace fenomen {

void Update50K::OnEnable() {
  if (!followerText) return;
  Follower* board = Follower::instance.Get();
  const float count = board != nullptr ? board->follower : Store().GetFloat("Follower");
  followerText->SetText("+" + Follower::FollowerSimplifier(count * 0.1f));
}

}  // namespace fenomen
