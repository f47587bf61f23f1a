#pragma once

namespace fenomen {

class Registry;

// The follower count, the rival leaderboard and their panels and labels.
void RegisterFollowerTypes(Registry& registry);

}  // namespace fenomen
