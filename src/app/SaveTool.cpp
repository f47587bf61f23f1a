/*
 * Turns the saved state into text and back. Dump and Export read the folder without opening a
 * store on it, while Import and Reset open a PrefStore, change it and close it before judging the
 * result. ToJson and ParseExport are the two halves of the backup format and must change together;
 * session recordings embed the same format and restore it through Import. Warnings go to `err`
 * without changing the exit code.
 */
#include "app/SaveTool.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>
#include <variant>

#include "platform/core/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/ScenePatch.h"
#include "platform/core/Utf8.h"
#include "platform/services/StoredNotifications.h"

namespace fenomen {

namespace fs = std::filesystem;

namespace {

// ToJson writes both of these and ParseExport compares against them, so changing either makes
// existing backups unreadable.
constexpr const char* kFormat = "fenomen-save";
constexpr int kVersion = 1;

// Whatever is neither int nor float is taken for a string, and std::get throws if it is not. A
// type added to PrefValue needs a branch here, in TypeName and in ToJson.
std::string FormatValue(const PrefValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return fmt::format("{}", *i);
  if (const auto* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
  return SaveTool::Escape(std::get<std::string>(value));
}

// These names are part of the backup format: ParseExport picks the type to read by them.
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

// The error code form does not throw: a lookup that fails counts as no save.
bool SaveExists(const fs::path& dataDir) {
  std::error_code ec;
  return fs::exists(dataDir / PrefFile::kFileName, ec);
}

// The save as it stands, or nullopt after saying why on `err`.
std::optional<std::map<std::string, PrefValue>> ReadSave(const fs::path& dataDir,
                                                         std::ostream& err) {
  std::string error;
  auto values = PrefStore::ReadFolder(dataDir, error);
  if (!values) {
    err << "error: cannot read the saved state in " << dataDir.string() << ": " << error
        << " (nothing was changed)\n";
  }
  return values;
}

// Writes `text` to `file` through a temporary file beside it, so an existing
// backup is only replaced by a complete one.
bool WriteWhole(const fs::path& file, const std::string& text, std::string& error) {
  std::error_code ec;
  // A device or pipe, such as /dev/stdout, is written directly, since a rename would put a regular
  // file in its place. An ordinary backup.json goes through backup.json.partial.
  const bool special = fs::exists(file, ec) && !fs::is_regular_file(file, ec);
  const fs::path target = special ? file : fs::path(file.string() + ".partial");
  {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the check, as a full disk may show only when the buffer is written out.
    out.flush();
    if (!out) {
      error = fmt::format("cannot write {}", target.string());
      // Only the partial file is removed, never a device or pipe the caller named.
      if (!special) fs::remove(target, ec);
      return false;
    }
  }
  if (special) return true;
  // The partial file lies in the same folder, so this is a rename within one file system, which
  // replaces the old backup in one step.
  fs::rename(target, file, ec);
  if (ec) {
    error = fmt::format("cannot replace {}: {}", file.string(), ec.message());
    fs::remove(target, ec);
    return false;
  }
  return true;
}

}  // namespace

std::string SaveTool::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is -61 and would pass the `< 0x20` test
    // below; as unsigned it is 195 and is kept.
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      // Doubling the backslash keeps a literal backslash followed by t apart from an escaped tab.
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        // Byte 0x1B becomes \x1B and 0x7F becomes \x7F. Bytes from 0x80 up are copied, so UTF-8
        // text stays readable.
        if (b < 0x20 || b == 0x7F) {
          out += fmt::format("\\x{:02X}", b);
        } else {
          out += c;
        }
    }
  }
  return out;
}

nlohmann::json SaveTool::ToJson(const std::map<std::string, PrefValue>& values,
                                std::ostream& warnings) {
  nlohmann::json keys = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (!utf8::IsValid(key)) {
      warnings << "warning: key \"" << Escape(key)
               << "\" is not valid UTF-8 and is written with its bad bytes replaced\n";
    }
    nlohmann::json entry;
    // The type is stored beside the value because a JSON number alone does not say whether the
    // store held an int or a float.
    entry["type"] = TypeName(value);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      entry["value"] = *i;
    } else if (const auto* f = std::get_if<float>(&value)) {
      // JSON has no NaN or infinity, and the game reads them as absent anyway.
      if (!std::isfinite(*f)) {
        warnings << "warning: key \"" << Escape(key) << "\" holds " << fmt::format("{}", *f)
                 << ", which is not a number a backup can hold; it is left out\n";
        continue;
      }
      // The float widens to a double without loss: 0.1f is written as 0.10000000149011612, which
      // narrows back to the same float.
      entry["value"] = *f;
    } else {
      const auto& text = std::get<std::string>(value);
      if (!utf8::IsValid(text)) {
        warnings << "warning: the text of key \"" << Escape(key)
                 << "\" is not valid UTF-8 and is written with its bad bytes replaced\n";
      }
      entry["value"] = text;
    }
    keys[key] = std::move(entry);
  }
  return {{"format", kFormat}, {"version", kVersion}, {"keys", std::move(keys)}};
}

int SaveTool::Dump(const fs::path& dataDir, std::ostream& out, std::ostream& err) {
  // Having no save is not an error for a dump: `out` stays empty and the exit code is 0. Export
  // treats the same case as a failure.
  if (!SaveExists(dataDir)) {
    err << "no saved state in " << dataDir.string() << "\n";
    return 0;
  }
  const auto values = ReadSave(dataDir, err);
  if (!values) return 1;
  for (const auto& [key, value] : *values) {
    out << Escape(key) << '\t' << TypeName(value) << '\t' << FormatValue(value) << '\n';
  }
  return 0;
}

int SaveTool::Export(const fs::path& dataDir, const fs::path& file, std::ostream& err) {
  // An empty backup would wipe a save when restored: write none.
  if (!SaveExists(dataDir)) {
    err << "error: no saved state in " << dataDir.string() << "; nothing was exported\n";
    return 1;
  }
  const auto values = ReadSave(dataDir, err);
  if (!values) return 1;
  // The replace handler writes bad UTF-8 bytes as U+FFFD, where the default one would throw. The
  // whole text is built before the file is touched.
  const std::string text =
      ToJson(*values, err).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string error;
  if (!WriteWhole(file, text, error)) {
    err << "error: " << error << "\n";
    return 1;
  }
  return 0;
}

std::optional<std::map<std::string, PrefValue>> SaveTool::ParseExport(std::string_view text,
                                                                      const std::string& fileName,
                                                                      std::string& error) {
  nlohmann::json doc;
  try {
    doc = ParseJsonText(text, fileName);
  } catch (const SceneDataError& e) {
    error = fmt::format("{} is not valid JSON ({}: {})", fileName, e.Place(), e.Reason());
    return std::nullopt;
  }
  // When the document is not an object, end() only fills the variable; the condition below tests
  // is_object first and so never dereferences it.
  const auto format = doc.is_object() ? doc.find("format") : doc.end();
  const auto keys = doc.is_object() ? doc.find("keys") : doc.end();
  if (!doc.is_object() || format == doc.end() || !format->is_string() || *format != kFormat ||
      keys == doc.end() || !keys->is_object()) {
    error = fmt::format(
        "{} is not an exported save (expected \"format\": \"{}\" and a \"keys\" object)", fileName,
        kFormat);
    return std::nullopt;
  }
  // A missing version is accepted. A present one must be the integer 1: both 1.0 and "1" are
  // refused.
  if (const auto version = doc.find("version");
      version != doc.end() && !(version->is_number_integer() && *version == kVersion)) {
    error = fmt::format("{}: \"version\" must be {}, got {}", fileName, kVersion,
                        JsonSnippet(*version));
    return std::nullopt;
  }
  std::map<std::string, PrefValue> values;
  for (auto it = keys->begin(); it != keys->end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& entry = it.value();
    // Sets `error` and gives the nullopt to return, so the first bad entry discards everything
    // parsed before it.
    const auto fail = [&](const std::string& why) {
      error = fmt::format("{}: key \"{}\": {}", fileName, Escape(key), why);
      return std::nullopt;
    };
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) {
      return fail("expected {\"type\": ..., \"value\": ...}");
    }
    const nlohmann::json& type = entry["type"];
    const nlohmann::json& v = entry["value"];
    if (!type.is_string()) return fail("type must be \"int\", \"float\" or \"string\"");
    const std::string& typeName = type.get_ref<const std::string&>();
    if (typeName == "int") {
      std::int32_t i = 0;
      // The kind is tested before the range so that each gets its own message: 3.5 and 3.0 are not
      // whole-number JSON values, while 3000000000 is one but exceeds 2147483647.
      if (!v.is_number_integer()) return fail("an int value must be a whole number");
      if (!JsonToInt32(v, i)) {
        return fail(fmt::format("int value {} is out of the 32-bit range", JsonSnippet(v)));
      }
      values[key] = i;
    } else if (typeName == "float") {
      float f = 0;
      // A number such as 1e39 is valid JSON but lies beyond the largest float, about 3.4e38, and
      // is refused.
      if (!JsonToFloat(v, f)) {
        return fail(fmt::format("a float value must be a finite number in the 32-bit range, got {}",
                                JsonSnippet(v)));
      }
      values[key] = f;
    } else if (typeName == "string") {
      if (!v.is_string()) return fail("a string value must be text");
      values[key] = v.get<std::string>();
    } else {
      return fail("type must be \"int\", \"float\" or \"string\"");
    }
  }
  return values;
}

int SaveTool::Import(const fs::path& dataDir, const fs::path& file, std::ostream& err) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // This catches a file that cannot be opened or read. An empty one sets the fail bit on `text`,
  // not on `in`, so it gets past here and is refused by ParseExport.
  if (!in || in.bad()) {
    err << "error: cannot read " << file.string() << "\n";
    return 1;
  }
  std::string error;
  // Parsed in full before the store is opened, so a bad file never reaches the data folder.
  const auto values = ParseExport(text.str(), file.string(), error);
  if (!values) {
    err << "error: " << error << "\n";
    return 1;
  }
  QuietLog quiet;
  PrefStore store(dataDir, quiet.log);
  const bool replaced = store.ReplaceAll(*values);
  store.Close();
  // Judged after Close: a refused replacement and changes that are still unsaved both count as
  // failure.
  if (!replaced || store.HasUnsavedChanges()) {
    err << "error: the saved state in " << dataDir.string()
        << " could not be replaced; it is left as it was\n";
    return 1;
  }
  return 0;
}

int SaveTool::Reset(const fs::path& dataDir, std::ostream& err) {
  QuietLog quiet;
  PrefStore store(dataDir, quiet.log);
  store.DeleteAll();
  store.Close();
  // A reminder already handed to the service manager would fire all the same.
  StoredNotifications(dataDir, quiet.log).CancelAll();
  // Checked last, so the reminders are cancelled even when the wipe did not get saved.
  if (store.HasUnsavedChanges()) {
    err << "error: the saved state in " << dataDir.string() << " could not be wiped\n";
    return 1;
  }
  return 0;
}

}  // namespace fenomen
