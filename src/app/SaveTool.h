#pragma once

#include <filesystem>
#include <iosfwd>
#include <nlohmann/json.hpp>

namespace fenomen {

class PrefStore;

// The saved-state commands: inspect, back up, restore and wipe the store.
// Each returns the process exit code and writes messages to `err`.
class SaveTool {
 public:
  // Every key, sorted, one per line: key<TAB>type<TAB>value. Floats print
  // in the shortest form that reads back to the same float.
  static int Dump(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);
  // Writes every key with its type to a JSON file.
  static int Export(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                    std::ostream& err);
  // Replaces the saved state with the keys of an exported file. The whole file
  // is checked first: a bad file changes nothing.
  static int Import(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                    std::ostream& err);
  static int Reset(const std::filesystem::path& dataDir, std::ostream& err);

  static nlohmann::json ToJson(const PrefStore& store);
};

}  // namespace fenomen
