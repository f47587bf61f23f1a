#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/PrefFile.h"

namespace fenomen {

// The saved-state commands: inspect, back up, restore and wipe the store.
// Each returns the process exit code and writes messages to `err`. Dump and
// Export only read: they never repair, move or create anything in the data
// folder, and an unreadable save is an error (exit 1).
class SaveTool {
 public:
  // Every key, sorted, one per line: key<TAB>type<TAB>value. Floats print
  // in the shortest form that reads back to the same float. Tabs, line
  // breaks, backslashes and other control characters in keys and texts are
  // written \t, \n, \r, \\ and \xHH, so each line stays one key.
  static int Dump(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);
  // Writes every key with its type to a JSON file, replacing the file only
  // once the whole backup is written. A float that is not a finite number
  // cannot be restored and is left out, with a warning.
  static int Export(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                    std::ostream& err);
  // Replaces the saved state with the keys of an exported file. The whole file
  // is checked first, and the replacement is one transaction: a bad file
  // changes nothing, and a killed import leaves the old state or the new one.
  static int Import(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                    std::ostream& err);
  static int Reset(const std::filesystem::path& dataDir, std::ostream& err);

  static nlohmann::json ToJson(const std::map<std::string, PrefValue>& values,
                               std::ostream& warnings);
  // The keys of an exported file; nullopt, with `error` naming the place and
  // the reason, for anything else (bad JSON, a value outside its 32-bit type,
  // a float that is not finite, ...).
  static std::optional<std::map<std::string, PrefValue>> ParseExport(std::string_view text,
                                                                     const std::string& fileName,
                                                                     std::string& error);
  // A key or a text as dump writes it.
  static std::string Escape(std::string_view text);
};

}  // namespace fenomen
