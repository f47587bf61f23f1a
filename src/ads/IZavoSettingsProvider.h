#pragma once

namespace fenomen {

// Marker of a settings record of the publisher's SDK.
class IZavoSettingsInfo {
 public:
  virtual ~IZavoSettingsInfo() = default;
};

// A module whose settings the publisher's SDK applies at start-up.
class IZavoSettingsProvider {
 public:
  virtual ~IZavoSettingsProvider() = default;
  // The record in force (a fresh one is made first if there is none).
  virtual IZavoSettingsInfo& GetSettings() = 0;
  // Makes `settings` the record in force; a record of another module's type
  // is ignored.
  virtual void ApplySettings(const IZavoSettingsInfo& settings) = 0;
};

}  // namespace fenomen
