#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fenomen {

// One entry of the build's ordered scene list.
struct SceneEntry {
  int index = 0;
  std::string name;
  std::string file;       // relative to the assets folder
  nlohmann::json params;  // optional data handed to the scene hook
};

// The ordered scene list ("scenes.json"). Its size N is read at run time.
class SceneList {
 public:
  // Reads the list; throws SceneDataError naming the file and entry on a fault.
  static SceneList Load(const std::filesystem::path& file);
  static SceneList FromJson(const nlohmann::json& doc, const std::string& fileName);

  int Count() const { return static_cast<int>(entries_.size()); }
  const SceneEntry* At(int index) const;
  const SceneEntry* Named(std::string_view name) const;
  const std::vector<SceneEntry>& Entries() const { return entries_; }

 private:
  std::vector<SceneEntry> entries_;
};

}  // namespace fenomen
