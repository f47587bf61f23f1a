#pragma once

#include <string>

#include "ads/IZavoSettingsProvider.h"

namespace fenomen {

// The ad controller's settings record, filled by the publisher's SDK from
// its settings file. The controller uses the Android units; the iOS ones
// and the cross-promotion fields travel with the record.
struct AdMediationSettings : IZavoSettingsInfo {
  std::string sdkKey;  // a secret: never logged, never sent as an event
  std::string rewardedAdUnitIdAndroid;
  std::string rewardedAdUnitIdIos;
  std::string interstitialAdUnitIdAndroid;
  std::string interstitialAdUnitIdIos;
  std::string bannerAdUnitIdAndroid;
  std::string bannerAdUnitIdIos;
  std::string crossPromoAdUnitIdAndroid;
  std::string crossPromoAdUnitIdIos;
  float xPercent = 5;
  float yPercent = 30;
  float wPercent = 30;
  float hPercent = 30;
  float rDegrees = 45;
};

}  // namespace fenomen
