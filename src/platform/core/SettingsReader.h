#pragma once

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"

namespace fenomen {

// Reads one JSON object of a settings file field by field. Every fault
// throws SceneDataError naming the file, the place ("faults.closeEarlyAfter")
// and the reason; a field that is absent leaves the value as it was, so the
// defaults stay.
class SettingsReader {
 public:
  // `place` is the object's own place in the file ("" for the top level).
  SettingsReader(const nlohmann::json& object, std::string fileName, std::string place = "");

  // Reads and parses a settings file; every fault of the file or the parser
  // (a number out of range too) is a SceneDataError naming `fileName`.
  static nlohmann::json ReadFile(const std::filesystem::path& path, const std::string& fileName);

  // Fails on a field not in `known`: a misspelt setting must not pass unseen.
  void AllowOnly(std::initializer_list<std::string_view> known) const;

  void Read(std::string_view key, bool& out) const;
  void Read(std::string_view key, std::string& out) const;
  void Read(std::string_view key, Color& out) const;
  // A finite number in [min, max].
  void Read(std::string_view key, float& out, double min, double max) const;
  void Read(std::string_view key, int& out, int min, int max) const;

  bool Has(std::string_view key) const;
  const nlohmann::json* Find(std::string_view key) const;
  // A reader for an object inside this one.
  SettingsReader Object(std::string_view key) const;
  // The place of `key` in the file, for messages.
  std::string Place(std::string_view key) const;
  [[noreturn]] void Fail(std::string_view key, const std::string& reason) const;

  const std::string& FileName() const { return fileName_; }

 private:
  const nlohmann::json& object_;
  std::string fileName_;
  std::string place_;
};

}  // namespace fenomen
