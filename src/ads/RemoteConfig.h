#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ads/IZavoSettingsProvider.h"
#include "ads/RemoteConfigSettings.h"

namespace fenomen {

class PlatformServices;

// The ad controller's tuning values: a remote variable of the mediation
// service when the server set one, else the local record the publisher's
// SDK applied. Remote values are never cached: each read asks again.
class RemoteConfig : public IZavoSettingsProvider {
 public:
  // A remote text as parsed: a switch, a number of one of four kinds, or
  // the text itself.
  using Value = std::variant<bool, std::int32_t, float, double, std::int64_t, std::string>;

  // The one module object the publisher's SDK talks to; its record is static.
  static RemoteConfig& Module();

  IZavoSettingsInfo& GetSettings() override;
  void ApplySettings(const IZavoSettingsInfo& settings) override;
  static RemoteConfigSettings& Settings();
  static void Reset();

  // The variable `name` as T (bool, float, std::int32_t or std::string):
  // the remote text, else the local fallback. False / 0 / empty when there
  // is no name, the service has not started or the name is unknown;
  // nothing at all when the remote text cannot be converted to T, so the
  // asking ad operation does nothing on that call.
  template <typename T>
  static std::optional<T> LoadMediationVar(PlatformServices& services, std::string_view name);

  // The remote text, else the default of the variable declared under that
  // name and type in remoteValArray. T is one of std::int32_t, bool, float,
  // double, std::int64_t, std::string; the default of T on any failure.
  template <typename T>
  static T LoadRemoteData(PlatformServices& services, std::string_view name);

  // "true"/"false" in any case, else a 32-bit integer, a float, a double, a
  // 64-bit integer, else the text.
  static Value Parse(std::string_view text);
  template <typename T>
  static std::optional<T> Convert(const Value& value);

 private:
  static std::vector<std::pair<const char*, Value>> FallbackTable();
  static inline RemoteConfigSettings settings_;
};

extern template std::optional<bool> RemoteConfig::LoadMediationVar<bool>(PlatformServices&,
                                                                         std::string_view);
extern template std::optional<float> RemoteConfig::LoadMediationVar<float>(PlatformServices&,
                                                                           std::string_view);
extern template std::optional<std::int32_t> RemoteConfig::LoadMediationVar<std::int32_t>(
    PlatformServices&, std::string_view);
extern template std::optional<std::string> RemoteConfig::LoadMediationVar<std::string>(
    PlatformServices&, std::string_view);
extern template std::int32_t RemoteConfig::LoadRemoteData<std::int32_t>(PlatformServices&,
                                                                        std::string_view);
extern template bool RemoteConfig::LoadRemoteData<bool>(PlatformServices&, std::string_view);
extern template float RemoteConfig::LoadRemoteData<float>(PlatformServices&, std::string_view);
extern template double RemoteConfig::LoadRemoteData<double>(PlatformServices&, std::string_view);
extern template std::int64_t RemoteConfig::LoadRemoteData<std::int64_t>(PlatformServices&,
                                                                        std::string_view);
extern template std::string RemoteConfig::LoadRemoteData<std::string>(PlatformServices&,
                                                                      std::string_view);

}  // namespace fenomen
