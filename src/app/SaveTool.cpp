#include "app/SaveTool.h"

#include <fmt/format.h>
#include <cmath>
#include <fstream>
#include <limits>
#include <ostream>
#include <variant>

#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/services/StoredNotifications.h"

namespace fenomen {

namespace {

constexpr const char* kFormat = "fenomen-save";
constexpr int kVersion = 1;

std::string FormatValue(const PrefValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return fmt::format("{}", *i);
  if (const auto* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
  return std::get<std::string>(value);
}

const char* TypeName(const PrefValue& value) {
  if (std::holds_alternative<std::int32_t>(value)) return "int";
  if (std::holds_alternative<float>(value)) return "float";
  return "string";
}

// The save commands log warnings and errors only, to stderr.
struct QuietLog {
  Log log;
  QuietLog() { log.SetEchoLevel(LogLevel::Warning); }
};

bool SaveExists(const std::filesystem::path& dataDir) {
  std::error_code ec;
  return std::filesystem::exists(dataDir / "save.db", ec);
}

}  // namespace

nlohmann::json SaveTool::ToJson(const PrefStore& store) {
  nlohmann::json keys = nlohmann::json::object();
  for (const auto& [key, value] : store.All()) {
    nlohmann::json entry;
    entry["type"] = TypeName(value);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      entry["value"] = *i;
    } else if (const auto* f = std::get_if<float>(&value)) {
      // JSON has no NaN or infinity; those travel as text.
      if (std::isfinite(*f)) {
        entry["value"] = *f;
      } else {
        entry["value"] = fmt::format("{}", *f);
      }
    } else {
      entry["value"] = std::get<std::string>(value);
    }
    keys[key] = std::move(entry);
  }
  return {{"format", kFormat}, {"version", kVersion}, {"keys", std::move(keys)}};
}

int SaveTool::Dump(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
  if (!SaveExists(dataDir)) {
    err << "no saved state in " << dataDir.string() << "\n";
    return 0;
  }
  QuietLog quiet;
  PrefStore store(dataDir, quiet.log);
  for (const auto& [key, value] : store.All()) {
    out << key << '\t' << TypeName(value) << '\t' << FormatValue(value) << '\n';
  }
  return 0;
}

int SaveTool::Export(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                     std::ostream& err) {
  QuietLog quiet;
  nlohmann::json doc;
  if (SaveExists(dataDir)) {
    PrefStore store(dataDir, quiet.log);
    doc = ToJson(store);
  } else {
    doc = {{"format", kFormat}, {"version", kVersion}, {"keys", nlohmann::json::object()}};
  }
  std::ofstream out(file, std::ios::trunc);
  out << doc.dump(2) << "\n";
  out.close();
  if (!out) {
    err << "error: cannot write " << file.string() << "\n";
    return 1;
  }
  return 0;
}

namespace {

bool ReadFloat(const nlohmann::json& v, float& out) {
  if (v.is_number()) {
    const double d = v.get<double>();
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
  }
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "nan")
      out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "inf")
      out = std::numeric_limits<float>::infinity();
    else if (s == "-inf")
      out = -std::numeric_limits<float>::infinity();
    else
      return false;
    return true;
  }
  return false;
}

}  // namespace

int SaveTool::Import(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                     std::ostream& err) {
  std::ifstream in(file);
  if (!in) {
    err << "error: cannot read " << file.string() << "\n";
    return 1;
  }
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    err << "error: " << file.string() << " is not valid JSON\n";
    return 1;
  }
  if (!doc.is_object() || doc.value("format", "") != kFormat || !doc.contains("keys") ||
      !doc["keys"].is_object()) {
    err << "error: " << file.string() << " is not an exported save (expected \"format\": \""
        << kFormat << "\" and a \"keys\" object)\n";
    return 1;
  }
  std::map<std::string, PrefValue> values;
  for (const auto& [key, entry] : doc["keys"].items()) {
    const auto fail = [&](const std::string& why) {
      err << "error: " << file.string() << ": key \"" << key << "\": " << why << "\n";
      return 1;
    };
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) {
      return fail("expected {\"type\": ..., \"value\": ...}");
    }
    const nlohmann::json& type = entry["type"];
    const nlohmann::json& v = entry["value"];
    if (type == "int") {
      if (!v.is_number_integer()) return fail("an int value must be a whole number");
      const auto wide = v.get<std::int64_t>();
      if (wide < std::numeric_limits<std::int32_t>::min() ||
          wide > std::numeric_limits<std::int32_t>::max()) {
        return fail("int value out of the 32-bit range");
      }
      values[key] = static_cast<std::int32_t>(wide);
    } else if (type == "float") {
      float f = 0;
      if (!ReadFloat(v, f)) return fail("a float value must be a number in the 32-bit range");
      values[key] = f;
    } else if (type == "string") {
      if (!v.is_string()) return fail("a string value must be text");
      values[key] = v.get<std::string>();
    } else {
      return fail("type must be \"int\", \"float\" or \"string\"");
    }
  }
  QuietLog quiet;
  PrefStore store(dataDir, quiet.log);
  store.DeleteAll();
  for (const auto& [key, value] : values) {
    if (const auto* i = std::get_if<std::int32_t>(&value))
      store.SetInt(key, *i);
    else if (const auto* f = std::get_if<float>(&value))
      store.SetFloat(key, *f);
    else
      store.SetString(key, std::get<std::string>(value));
  }
  store.Close();
  if (store.HasUnsavedChanges()) {
    err << "error: the saved state in " << dataDir.string() << " could not be written\n";
    return 1;
  }
  return 0;
}

int SaveTool::Reset(const std::filesystem::path& dataDir, std::ostream& err) {
  QuietLog quiet;
  PrefStore store(dataDir, quiet.log);
  store.DeleteAll();
  store.Close();
  // A reminder already handed to the service manager would fire all the same.
  StoredNotifications(dataDir, quiet.log).CancelAll();
  if (store.HasUnsavedChanges()) {
    err << "error: the saved state in " << dataDir.string() << " could not be wiped\n";
    return 1;
  }
  return 0;
}

}  // namespace fenomen
