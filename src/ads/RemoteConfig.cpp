/*
 * Answers typed reads of the ad tuning values. A read first asks for the remote text by name; a
 * non-empty text is parsed into a variant and converted to the wanted type, while an empty one
 * sends the read to the static settings record. LoadMediationVar looks there in a table built from
 * named fields, LoadRemoteData in the declared variables. The record is shared, so ApplySettings
 * has to run before the reads that should see its values. Until the mediation service is
 * initialized neither source is used.
 */
#include "ads/RemoteConfig.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "ads/ZavoDebug.h"
#include "platform/services/AdMediation.h"
#include "platform/services/PlatformServices.h"

namespace fenomen {

namespace {

constexpr const char* kNoName = "Aborting - Attempting to load remote data for a null object.";
constexpr const char* kNotStarted =
    "Remote parameters cannot be read before the ad mediation service has finished starting; "
    "wait for it to start first.";
constexpr const char* kFound = "Remote Variable found from server! : remoteValStr = ";
constexpr const char* kNotInSettings = "VARIABLE NOT FOUND IN SETTINGS WINDOW";

// Narrows the view without copying, so the result lives only as long as the caller's text. A text
// of nothing but spaces becomes empty.
std::string_view Trim(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && space(text.back()))
    text.remove_suffix(1);
  return text;
}

// Only `a` is folded to lower case, so `b` must be passed in lower case already. The folding
// covers A to Z and does not depend on the locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

// "1" and "0" are not switches at this stage; Parse takes them as integers and Convert<bool> then
// tests for nonzero.
std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  if (EqualsNoCase(text, "true")) return true;
  if (EqualsNoCase(text, "false")) return false;
  return std::nullopt;
}

// The whole text as a number of type N; a leading '+' is allowed, spaces
// around it too. Non-finite values are not numbers here: "nan" pacing would
// switch interstitials off without a word.
template <typename N>
std::optional<N> ParseNumber(std::string_view text) {
  text = Trim(text);
  // std::from_chars rejects a leading '+', so one is removed first. "+5" reads as 5, while "+-5"
  // keeps its sign and fails.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  N value{};
  std::from_chars_result result;
  if constexpr (std::is_floating_point_v<N>) {
    result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  } else {
    result = std::from_chars(text.data(), text.data() + text.size(), value);
  }
  // The number must use up the whole text: "12abc" is refused, and "1.5" is refused as an integer,
  // which lets Parse go on to float. Overflow is reported through ec and refused too.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<N>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

template <typename T>
const char* TypeName() {
  if constexpr (std::is_same_v<T, bool>) return "bool";
  if constexpr (std::is_same_v<T, float>) return "float";
  if constexpr (std::is_same_v<T, double>) return "double";
  if constexpr (std::is_same_v<T, std::int32_t>) return "int";
  if constexpr (std::is_same_v<T, std::int64_t>) return "long";
  return "text";
}

// Maps T to the tag a declared variable carries, so LoadRemoteData can compare the two. It must
// agree with ParseAs and TypeName when a type is added.
template <typename T>
myEnum DeclaredTypeOf() {
  if constexpr (std::is_same_v<T, bool>) return myEnum::Bool_;
  if constexpr (std::is_same_v<T, float>) return myEnum::Float_;
  if constexpr (std::is_same_v<T, double>) return myEnum::Double_;
  if constexpr (std::is_same_v<T, std::int32_t>) return myEnum::Int_;
  if constexpr (std::is_same_v<T, std::int64_t>) return myEnum::Long_;
  return myEnum::String_;
}

// Reads a declared default strictly as T, with no conversion between kinds. Text is kept as it
// stands, spaces included.
template <typename T>
std::optional<T> ParseAs(std::string_view text) {
  if constexpr (std::is_same_v<T, bool>) {
    return ParseBool(text);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return std::string(text);
  } else {
    return ParseNumber<T>(text);
  }
}

// The remote text, or nothing when the read stops before the service.
std::optional<std::string> RemoteText(PlatformServices& services, std::string_view name) {
  // No value at all means the read must stop with T{}; an empty string means the callers may go on
  // to their local fallback. The two results must stay distinct.
  if (name.empty()) {
    ZavoDebug::Log(DebugLogLevel::Default, kNoName);
    return std::nullopt;
  }
  if (!services.Mediation().IsInitialized()) {
    ZavoDebug::Log(DebugLogLevel::Default, kNotStarted);
    return std::nullopt;
  }
  return services.RemoteVars().Value(name);
}

template <typename T>
std::optional<T> ConvertRemote(std::string_view name, const std::string& text) {
  // The text is logged before conversion, so a failed read leaves both this line and the warning
  // below.
  ZavoDebug::Log(DebugLogLevel::Default, std::string(kFound) + text);
  std::optional<T> value = RemoteConfig::Convert<T>(RemoteConfig::Parse(text));
  if (!value) {
    ZavoDebug::Log(
        DebugLogLevel::Warn,
        fmt::format("remote variable {}: \"{}\" cannot be read as {}", name, text, TypeName<T>()));
  }
  return value;
}

}  // namespace

RemoteConfig& RemoteConfig::Module() {
  static RemoteConfig module;
  return module;
}

IZavoSettingsInfo& RemoteConfig::GetSettings() {
  return settings_;
}

void RemoteConfig::ApplySettings(const IZavoSettingsInfo& settings) {
  // Settings of another type are ignored and the current record stays. A matching record is copied
  // whole, declared variables included.
  if (const auto* record = dynamic_cast<const RemoteConfigSettings*>(&settings)) {
    settings_ = *record;
  }
}

RemoteConfigSettings& RemoteConfig::Settings() {
  return settings_;
}

void RemoteConfig::Reset() {
  // The declared variables return to kSlots empty slots as well.
  settings_ = RemoteConfigSettings{};
}

// The first reader that accepts the text decides the kind, so the order matters. "7" becomes an
// integer rather than a float, "0.5" a float, and "1e39", too large for a float, a double.
RemoteConfig::Value RemoteConfig::Parse(std::string_view text) {
  if (const auto b = ParseBool(text)) return *b;
  if (const auto i = ParseNumber<std::int32_t>(text)) return *i;
  if (const auto f = ParseNumber<float>(text)) return *f;
  if (const auto d = ParseNumber<double>(text)) return *d;
  if (const auto l = ParseNumber<std::int64_t>(text)) return *l;
  return std::string(text);
}

// Visits the stored kind and converts it to T, giving nothing when the value does not fit. Each
// branch is chosen at compile time for one pair of kinds.
template <typename T>
std::optional<T> RemoteConfig::Convert(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::optional<T> {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          if constexpr (std::is_same_v<V, std::string>) {
            return v;
          } else if constexpr (std::is_same_v<V, bool>) {
            return std::string(v ? "true" : "false");
          } else {
            // Text is rebuilt from the parsed value, so the original spelling is lost: a remote
            // "007" reads back as "7", and "TRUE" as "true".
            return fmt::format("{}", v);
          }
        } else if constexpr (std::is_same_v<V, std::string>) {
          return std::nullopt;  // a text that is no number and no switch
        } else if constexpr (std::is_same_v<T, bool>) {
          // Any nonzero number counts as true.
          return v != V{};
        } else if constexpr (std::is_same_v<V, bool>) {
          return static_cast<T>(v ? 1 : 0);
        } else if constexpr (std::is_floating_point_v<T>) {
          const auto wide = static_cast<long double>(v);
          // Compared in long double before the cast, since a double such as 1e39 is outside the
          // range of a float.
          if (std::fabs(wide) > static_cast<long double>(std::numeric_limits<T>::max())) {
            return std::nullopt;
          }
          return static_cast<T>(v);
        } else {
          // Rounds to the nearest integer instead of cutting off; in the default rounding mode 2.5
          // gives 2 and 3.5 gives 4. The range is checked after rounding, because casting an
          // out-of-range value is undefined.
          const long double wide = std::nearbyint(static_cast<long double>(v));
          if (wide < static_cast<long double>(std::numeric_limits<T>::min()) ||
              wide > static_cast<long double>(std::numeric_limits<T>::max())) {
            return std::nullopt;
          }
          return static_cast<T>(wide);
        }
      },
      value);
}

// Built anew on each call, so it holds the record's present values. The names must match the
// remote variable names exactly, case included.
std::vector<std::pair<const char*, RemoteConfig::Value>> RemoteConfig::FallbackTable() {
  const RemoteConfigSettings& s = settings_;
  return {
      {"rvInterstitialTimer", s.rvInterstitialTimer},
      {"interstitialTimer", s.interstitialTimer},
      {"interstitialStartLevel", std::int32_t{s.interstitialStartLevel}},
      {"bannersDisabled", s.bannersDisabled},
      {"crossPromoDisabled", s.crossPromoDisabled},
      {"rewardedAdsDisabled", s.rewardedAdsDisabled},
      {"interstitialsDisabled", s.interstitialsDisabled},
  };
}

template <typename T>
std::optional<T> RemoteConfig::LoadMediationVar(PlatformServices& services, std::string_view name) {
  const std::optional<std::string> text = RemoteText(services, name);
  // A stopped read yields a value, T{}, and not an empty optional; the caller sees false, 0 or
  // empty text.
  if (!text) return T{};
  if (!text->empty()) return ConvertRemote<T>(name, *text);
  for (const auto& [entry, value] : FallbackTable()) {
    // The fallback goes through the same conversion as a remote value, so a switch asked for as a
    // number gives 1 or 0.
    if (name == entry) return Convert<T>(value);
  }
  return T{};
}

template <typename T>
T RemoteConfig::LoadRemoteData(PlatformServices& services, std::string_view name) {
  const std::optional<std::string> text = RemoteText(services, name);
  if (!text) return T{};
  if (!text->empty()) return ConvertRemote<T>(name, *text).value_or(T{});
  // Local defaults are read more strictly than remote texts. For an integer, a remote "2.5" is
  // rounded to 2, while a declared default of "2.5" fails and gives 0.
  for (const RemoteConfigValuesClass& variable : settings_.remoteValArray) {
    if (variable.name.empty() || variable.name != name) continue;
    // A type mismatch only skips the entry, so one name may be declared once for each type.
    if (variable.varType != DeclaredTypeOf<T>()) continue;
    // The first entry matching name and type settles the read; a default that cannot be parsed
    // ends it with T{} and later entries are not tried.
    if (const std::optional<T> value = ParseAs<T>(variable.defaultValue)) return *value;
    ZavoDebug::Log(DebugLogLevel::Default, kNotInSettings);
    return T{};
  }
  return T{};
}

// The template bodies exist only in this file, so other files can link just the types listed here.
// A new type needs a line here and its extern twin in the header.
template std::optional<bool> RemoteConfig::LoadMediationVar<bool>(PlatformServices&,
                                                                  std::string_view);
template std::optional<float> RemoteConfig::LoadMediationVar<float>(PlatformServices&,
                                                                    std::string_view);
template std::optional<std::int32_t> RemoteConfig::LoadMediationVar<std::int32_t>(PlatformServices&,
                                                                                  std::string_view);
template std::optional<std::string> RemoteConfig::LoadMediationVar<std::string>(PlatformServices&,
                                                                                std::string_view);
template std::int32_t RemoteConfig::LoadRemoteData<std::int32_t>(PlatformServices&,
                                                                 std::string_view);
template bool RemoteConfig::LoadRemoteData<bool>(PlatformServices&, std::string_view);
template float RemoteConfig::LoadRemoteData<float>(PlatformServices&, std::string_view);
template double RemoteConfig::LoadRemoteData<double>(PlatformServices&, std::string_view);
template std::int64_t RemoteConfig::LoadRemoteData<std::int64_t>(PlatformServices&,
                                                                 std::string_view);
template std::string RemoteConfig::LoadRemoteData<std::string>(PlatformServices&, std::string_view);
// ConvertRemote also uses Convert for double and std::int64_t, which are instantiated implicitly
// within this file.
template std::optional<bool> RemoteConfig::Convert<bool>(const Value&);
template std::optional<float> RemoteConfig::Convert<float>(const Value&);
template std::optional<std::int32_t> RemoteConfig::Convert<std::int32_t>(const Value&);
template std::optional<std::string> RemoteConfig::Convert<std::string>(const Value&);

}  // namespace fenomen
