/*
 * Fills two optional text widgets from the saved state when the panel is enabled. Nothing here
 * refreshes them while it stays open, so a new nickname or follower count appears at the next
 * enabling.
 */
#include "level/InfoPanel.h"

#include "followers/Follower.h"
#include "followers/FollowerFormat.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "state/Keys.h"

namespace fenomen {

void InfoPanel::OnEnable() {
  if (nickname) nickname->SetText(nicknamePrefix + keys::Nickname.Get(Store()));
  if (follower) {
    follower->SetTextId(followerTextId, {{"count", FollowerRounded(Follower::LiveCount(Store()))}});
  }
}

void InfoPanel::Bind(Registry& registry) {
  registry.Add<InfoPanel>("InfoPanel")
      .Field("nickname", &InfoPanel::nickname)
      .Field("follower", &InfoPanel::follower)
      .Field("nicknamePrefix", &InfoPanel::nicknamePrefix)
      .Field("followerTextId", &InfoPanel::followerTextId);
}

}  // namespace fenomen
