#pragma once

#include <string>
#include <vector>

#include "ads/IZavoSettingsProvider.h"

namespace fenomen {

// The type a declared remote variable is read as.
enum class myEnum { Int_ = 0, Float_ = 1, Bool_ = 2, Long_ = 3, Double_ = 4, String_ = 5 };

// One declared remote variable for LoadRemoteData; an empty name is an
// empty slot.
struct RemoteConfigValuesClass {
  std::string name;
  myEnum varType = myEnum::Int_;
  std::string defaultValue;
};

// The local fallbacks of the remote ad values.
struct RemoteConfigSettings : IZavoSettingsInfo {
  static constexpr int kSlots = 10;

  bool rewardedAdsDisabled = false;
  bool interstitialsDisabled = false;
  bool bannersDisabled = false;
  bool crossPromoDisabled = false;   // carried; the game shows no cross-promotion
  float interstitialTimer = 0;       // game seconds between two interstitial requests
  float rvInterstitialTimer = 0;     // game seconds between two rewarded video requests
  float interstitialStartTimer = 0;  // carried; no reader
  int interstitialStartLevel = 0;    // read, no effect
  std::vector<RemoteConfigValuesClass> remoteValArray =
      std::vector<RemoteConfigValuesClass>(kSlots);
};

}  // namespace fenomen
