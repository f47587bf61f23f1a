/*
 * Gives checked, typed access to the fields of one JSON object. The Read overloads look a key up
 * through Find, test its type and range, and report a fault through Fail, which adds the file and
 * place. Object makes a reader for a nested object with a longer place. Readers refer to the JSON
 * without copying it, so the document must outlive them all.
 */
#include "platform/core/SettingsReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/ScenePatch.h"

namespace fenomen {

SettingsReader::SettingsReader(const nlohmann::json& object, std::string fileName,
                               std::string place)
    : object_(object), fileName_(std::move(fileName)), place_(std::move(place)) {
  if (!object_.is_object()) {
    throw SceneDataError(fileName_, place_.empty() ? "top level" : place_,
                         fmt::format("expected an object {{...}}, got {}", JsonTypeName(object_)));
  }
}

// A parser exception that gets this far becomes a SceneDataError, so callers need to handle just
// one type for bad JSON.
nlohmann::json SettingsReader::ReadFile(const std::filesystem::path& path,
                                        const std::string& fileName) {
  try {
    return ReadSceneData(path, fileName);
  } catch (const nlohmann::json::exception& e) {
    throw SceneDataError(fileName, "(file)", std::string("bad JSON: ") + e.what());
  }
}

// In a reader placed at "faults", the key "closeEarlyAfter" gives "faults.closeEarlyAfter"; at the
// top level the key stands alone.
std::string SettingsReader::Place(std::string_view key) const {
  return place_.empty() ? std::string(key) : fmt::format("{}.{}", place_, key);
}

// Must not return: callers use the value right after a failed check, without a return of their
// own.
void SettingsReader::Fail(std::string_view key, const std::string& reason) const {
  throw SceneDataError(fileName_, Place(key), reason);
}

// Covers this object's own keys only; a nested object needs its own call on the reader from
// Object. The first unknown key ends the check.
void SettingsReader::AllowOnly(std::initializer_list<std::string_view> known) const {
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
      Fail(it.key(), "unknown field");
    }
  }
}

bool SettingsReader::Has(std::string_view key) const {
  return object_.contains(key);
}

// The pointer leads into the document. A key holding JSON null counts as present, so Read reports
// a wrong type for it and does not keep the default.
const nlohmann::json* SettingsReader::Find(std::string_view key) const {
  const auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

// Unlike Read, this treats an absent key as a fault; ask Has first when the object is optional.
SettingsReader SettingsReader::Object(std::string_view key) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) Fail(key, "missing field");
  if (!value->is_object()) {
    Fail(key, fmt::format("wrong value type: expected an object, got {}", JsonTypeName(*value)));
  }
  return SettingsReader(*value, fileName_, Place(key));
}

// `out` is written only after the check passes, so a throw leaves the caller's value as it was.
// Nothing is converted: 1 is not taken for true.
void SettingsReader::Read(std::string_view key, bool& out) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) return;
  if (!value->is_boolean()) {
    Fail(key, fmt::format("wrong value type: expected bool, got {}", JsonTypeName(*value)));
  }
  out = value->get<bool>();
}

void SettingsReader::Read(std::string_view key, std::string& out) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) return;
  if (!value->is_string()) {
    Fail(key, fmt::format("wrong value type: expected text, got {}", JsonTypeName(*value)));
  }
  out = value->get<std::string>();
}

void SettingsReader::Read(std::string_view key, Color& out) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) return;
  if (!ParseColor(*value, out))
    Fail(key, "expected a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])");
}

// Whole numbers are accepted too. The range is tested on the double, before rounding to float.
void SettingsReader::Read(std::string_view key, float& out, double min, double max) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) return;
  if (!value->is_number()) {
    Fail(key, fmt::format("wrong value type: expected number, got {}", JsonTypeName(*value)));
  }
  const double number = value->get<double>();
  // NaN compares false with both bounds and would slip through without the isfinite test.
  if (!std::isfinite(number) || number < min || number > max) {
    Fail(key, fmt::format("{} is outside {} to {}", value->dump(), min, max));
  }
  out = static_cast<float>(number);
}

void SettingsReader::Read(std::string_view key, int& out, int min, int max) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) return;
  // A number written with a fraction fails here, even 3.0.
  if (!value->is_number_integer()) {
    Fail(key, fmt::format("wrong value type: expected int, got {}", JsonTypeName(*value)));
  }
  // Compared as a 64-bit value first: a huge number must not wrap into range.
  const auto wide = value->is_number_unsigned()
                        ? static_cast<long double>(value->get<std::uint64_t>())
                        : static_cast<long double>(value->get<std::int64_t>());
  // 4294967297 is 2^32 + 1 and would wrap to 1 if cast straight to int, passing a range of 1 to
  // 10; compared wide, it is refused.
  if (wide < min || wide > max)
    Fail(key, fmt::format("{} is outside {} to {}", value->dump(), min, max));
  out = static_cast<int>(wide);
}

}  // namespace fenomen
