#pragma once

#include "ads/AdMediationSettings.h"
#include "ads/RemoteConfigSettings.h"
#include "ads/ZavoDebug.h"

namespace fenomen {

// The publisher's debug settings record.
struct ZavoDebugSettings : IZavoSettingsInfo {
  DebugLogLevel debugLogLevel = DebugLogLevel::Default;
};

// What the publisher's SDK hands its modules at start-up: its settings
// records, read from its settings file.
struct ZavoCoreContext {
  AdMediationSettings adMediation;
  RemoteConfigSettings remoteConfig;
  ZavoDebugSettings debug;

  const AdMediationSettings& GetAdMediationSettings() const { return adMediation; }
  const RemoteConfigSettings& GetRemoteConfigSettings() const { return remoteConfig; }
  const ZavoDebugSettings& GetDebugSettings() const { return debug; }
};

}  // namespace fenomen
