#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace fenomen {

// Repeated content from a table: one object (usually a template instance)
// written once and repeated for every row of a content table.
//
//   {"repeat": "content/rivals.json", "template": "LeaderRow",
//    "name": "Row_{key}", "pos": [0, "{y}"],
//    "set": {"Handle": {"Text": {"text": "@{key}"}}}}
//
// stands, in a "children" or "objects" list, for one copy per row, in row
// order. The table is a file under the assets folder holding {"rows":
// [{"key": "pello", "y": 650}, ...]}, a file and the list inside it
// ("content/house.json#props"), or the rows written in place ("repeat":
// [{...}, ...]). In every text of the copy "{field}" is the row's field
// ("{index}" its position from 0); a text that is nothing but "{field}" takes
// the field's own JSON value, so numbers stay numbers. A missing table or
// field is a data error naming the file, the place and the row.
class SceneRepeat {
 public:
  explicit SceneRepeat(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

  // Whether the document holds a "repeat" anywhere (so it needs expanding).
  static bool HasRepeats(const nlohmann::json& document);
  // Replaces every repeat entry of `document` (read from `file`) by its
  // copies. Throws SceneDataError on a fault.
  void Expand(nlohmann::json& document, const std::string& file) const;

 private:
  void ExpandIn(nlohmann::json& value, const std::string& file, const std::string& where) const;
  nlohmann::json Rows(const nlohmann::json& source, const std::string& file,
                      const std::string& where) const;

  std::filesystem::path assetsDir_;
};

}  // namespace fenomen
