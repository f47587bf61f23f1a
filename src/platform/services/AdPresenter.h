#pragma once

#include <functional>
#include <string>

#include "platform/services/MediationSettings.h"

namespace fenomen {

// What the local mediation service has on screen, for whoever draws it.
struct AdScreen {
  enum class Card { None, Interstitial, Rewarded, ExpandedBanner };
  Card card = Card::None;
  AdCreative creative;
  std::string placement;
  bool personalised = false;
  // Interstitial: seconds until it can be closed. Rewarded: seconds of video left.
  int secondsLeft = 0;
  float progress = 0;     // rewarded: share of the video played, 0 to 1
  bool canClose = false;  // the close button is there
  bool asking = false;    // rewarded: "Close and lose the reward?" is open
  bool rewardEarned = false;

  bool bannerShown = false;
  AdCreative bannerCreative;
  Color bannerColor;

  // The service's own debugging screen: its settings, what each ad unit
  // holds and its last notifications, one line each.
  bool debugger = false;
  std::string debuggerText;
};

// What the player can press on an ad.
enum class AdTap { Close, ConfirmClose, KeepWatching, Banner, CloseDebugger };

// Draws the local service's ads (the game's ad cards on the desktop and
// headless). The service calls Present whenever the picture changes and
// every frame while a full-screen ad runs; the presenter hands the player's
// presses back through Tap.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void Present(const AdScreen& screen) = 0;

  void SetTapHandler(std::function<void(AdTap)> handler) { tapped_ = std::move(handler); }

 protected:
  void Tap(AdTap tap) {
    if (tapped_) tapped_(tap);
  }

 private:
  std::function<void(AdTap)> tapped_;
};

}  // namespace fenomen
