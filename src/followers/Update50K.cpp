/*
 * Writes the offer's reward when the label is enabled: a live count of 12000 becomes 1200, is
 * shortened and gets a plus sign.
 */
#include "followers/Update50K.h"

#include "followers/Follower.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"

namespace fenomen {

void Update50K::OnEnable() {
  if (!followerText) return;
  followerText->SetText("+" + Follower::FollowerSimplifier(Follower::LiveCount(Store()) * 0.1f));
}

void Update50K::Bind(Registry& registry) {
  registry.Add<Update50K>("Update50K").Field("followerText", &Update50K::followerText);
}

}  // namespace fenomen
