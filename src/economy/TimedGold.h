#pragma once

namespace fenomen {

class Engine;

// The timed gold rewards as the rest of the game reaches them: the flying
// reward balloon is child 0 of the object tagged "RewardBalloon". Each
// returns whether the reward was there to do it.
namespace timedGold {

inline constexpr const char* kBalloonTag = "RewardBalloon";

// The balloon on screen starts counting its offer down.
bool GoldCountStart(Engine& engine);
// Takes the balloon off the screen.
bool HideBalloon(Engine& engine);
// The balloon pays the gold it offered when it was tapped.
bool RewardBallonCompleted(Engine& engine);

}  // namespace timedGold
}  // namespace fenomen
