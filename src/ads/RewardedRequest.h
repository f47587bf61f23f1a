#pragma once

#include "ads/AdController.h"

namespace fenomen {

// Asks for the rewarded video of `placement`, as every reward pop-up does:
// the number goes to AdController::idNew, then the video is asked for. False
// when no ad controller is on stage (a scene built without the splash).
inline bool RequestRewardedVideo(int placement) {
  AdController* ads = AdController::Instance.Get();
  if (ads == nullptr) return false;
  AdController::idNew = placement;
  ads->ShowRewardedVideo();
  return true;
}

}  // namespace fenomen
