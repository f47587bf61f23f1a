/*
 * Rewrites a parsed JSON document in place, replacing each list entry that carries a repeat with
 * one filled-in copy per row. Expand starts a recursive walk in ExpandIn, which asks Rows for the
 * table and has Substitution put each row's fields into a copy of the entry. The finished copy is
 * walked again, so a repeat may hold further repeats. The assets folder is the only state; the
 * place string that grows along the walk exists for error messages.
 */
#include "platform/core/SceneRepeat.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/FieldCodec.h"
#include "platform/core/ScenePatch.h"

namespace fenomen {

namespace {

constexpr const char* kRepeat = "repeat";

// ASCII letters, digits and underscore only. Braces around anything else are not a placeholder, so
// "{a b}" stays in the text as written.
bool IsFieldChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Fills one copy of an entry from one row. It holds only references, so the row and the strings
// must outlive it; ExpandIn uses it as a temporary within a single expression.
struct Substitution {
  const nlohmann::json& row;
  std::size_t index;
  const std::string& file;
  const std::string& where;
  const std::string& table;

  // The result points either into the row or at `scratch`, so it is good only until `scratch` is
  // written again. "index" is tested first and therefore hides a row field of the same name.
  const nlohmann::json* Field(const std::string& name, nlohmann::json& scratch) const {
    if (name == "index") {
      scratch = index;
      return &scratch;
    }
    const auto it = row.find(name);
    if (it == row.end()) {
      throw SceneDataError(file, where,
                           fmt::format("row {} of {} has no field \"{}\"", index, table, name));
    }
    return &*it;
  }

  // "{name}" alone: the field's value; else each "{name}" as text.
  nlohmann::json Text(const std::string& text) const {
    nlohmann::json scratch;
    // More than two characters are required, so a bare "{}" remains text.
    if (text.size() > 2 && text.front() == '{' && text.back() == '}') {
      const std::string name = text.substr(1, text.size() - 2);
      // The name is checked because outer braces alone prove nothing: "{a}{b}" gives the name
      // "a}{b", fails here and is built as text below.
      if (std::all_of(name.begin(), name.end(), IsFieldChar)) return *Field(name, scratch);
    }
    std::string out;
    // With key = "pello", "@{key}!" meets the brace at i = 1 and stops at end = 5. "pello" is
    // appended and i jumps to 5, so the scan goes on at "!" and gives "@pello!". The inserted
    // value is not scanned again in this pass.
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '{') {
        std::size_t end = i + 1;
        while (end < text.size() && IsFieldChar(text[end]))
          ++end;
        if (end < text.size() && text[end] == '}' && end > i + 1) {
          const nlohmann::json* value = Field(text.substr(i + 1, end - i - 1), scratch);
          // Text is taken without quotes, which dump() would add; other values appear as their
          // JSON, so 650 becomes "650".
          out += value->is_string() ? value->get<std::string>() : value->dump();
          i = end;
          continue;
        }
      }
      out += text[i];
    }
    return out;
  }

  // Builds a new value and leaves the original alone, so the same shape serves every row. Nested
  // repeat entries are filled too: their placeholders take the outer row's fields before their own
  // rows are read.
  nlohmann::json Apply(const nlohmann::json& value) const {
    if (value.is_string()) return Text(value.get<std::string>());
    if (value.is_array()) {
      nlohmann::json out = nlohmann::json::array();
      for (const auto& item : value)
        out.push_back(Apply(item));
      return out;
    }
    if (value.is_object()) {
      nlohmann::json out = nlohmann::json::object();
      // Keys may hold placeholders as well. If two keys become equal, the later one overwrites the
      // earlier.
      for (const auto& [key, item] : value.items())
        out[std::string(Text(key).get<std::string>())] = Apply(item);
      return out;
    }
    return value;
  }
};

}  // namespace

// Looks for the key at any depth and stops at the first hit. It does not check that the object
// holding it is a list element, which is the only place ExpandIn replaces one.
bool SceneRepeat::HasRepeats(const nlohmann::json& document) {
  if (document.is_object()) {
    if (document.contains(kRepeat)) return true;
    for (const auto& [key, value] : document.items()) {
      if (HasRepeats(value)) return true;
    }
  } else if (document.is_array()) {
    for (const auto& value : document) {
      if (HasRepeats(value)) return true;
    }
  }
  return false;
}

// The empty place keeps a leading dot off top-level names. A throw can leave the document partly
// changed, because entries are moved out during the walk.
void SceneRepeat::Expand(nlohmann::json& document, const std::string& file) const {
  ExpandIn(document, file, "");
}

nlohmann::json SceneRepeat::Rows(const nlohmann::json& source, const std::string& file,
                                 const std::string& where) const {
  if (source.is_array()) return source;
  if (!source.is_string()) {
    throw SceneDataError(file, where,
                         "wrong value type: \"repeat\" takes a table file or a list of rows");
  }
  const std::string name = source.get<std::string>();
  const auto hash = name.find('#');
  // "content/house.json#props" splits into that file and the list "props". Without a '#', `hash`
  // is npos and substr takes the whole name.
  const std::string path = name.substr(0, hash);
  const std::string list = hash == std::string::npos ? "rows" : name.substr(hash + 1);
  // Tables live inside the assets folder; a path may not climb out of it.
  const std::filesystem::path relative(path);
  // An absolute path must be refused because joining it to the assets folder would discard the
  // folder. Dots are compared by whole path component, so a file named "a..b.json" is still
  // accepted.
  if (path.empty() || relative.is_absolute() ||
      std::any_of(relative.begin(), relative.end(), [](const auto& p) { return p == ".."; })) {
    throw SceneDataError(file, where, fmt::format("\"{}\" is no table of the assets folder", name));
  }
  // From here on errors name the table file instead of the scene file.
  const nlohmann::json table = ReadSceneData(assetsDir_ / relative, path);
  const auto rows = table.find(list);
  if (rows == table.end() || !rows->is_array()) {
    throw SceneDataError(path, list, "expected a list of rows here");
  }
  // All rows are checked before any is used, so the fault is reported with its position, such as
  // "rows[2]".
  for (std::size_t i = 0; i < rows->size(); ++i) {
    if (!(*rows)[i].is_object()) {
      throw SceneDataError(path, fmt::format("{}[{}]", list, i), "a row is an object of fields");
    }
  }
  return *rows;
}

void SceneRepeat::ExpandIn(nlohmann::json& value, const std::string& file,
                           const std::string& where) const {
  if (value.is_object()) {
    for (auto& [key, item] : value.items()) {
      ExpandIn(item, file, where.empty() ? key : where + "." + key);
    }
    return;
  }
  if (!value.is_array()) return;
  // Checked up front so that a list without repeats is edited in place and needs no second array.
  const bool repeats = std::any_of(value.begin(), value.end(), [](const nlohmann::json& item) {
    return item.is_object() && item.contains(kRepeat);
  });
  if (!repeats) {
    for (std::size_t i = 0; i < value.size(); ++i)
      ExpandIn(value[i], file, fmt::format("{}[{}]", where, i));
    return;
  }
  // An entry may become many or none, so the result is collected separately. [A, repeat over two
  // rows, B] becomes [A, copy 0, copy 1, B], and an empty table just drops the entry.
  nlohmann::json out = nlohmann::json::array();
  for (std::size_t i = 0; i < value.size(); ++i) {
    nlohmann::json& item = value[i];
    const std::string here = fmt::format("{}[{}]", where, i);
    if (!item.is_object() || !item.contains(kRepeat)) {
      ExpandIn(item, file, here);
      out.push_back(std::move(item));
      continue;
    }
    const nlohmann::json rows = Rows(item[kRepeat], file, here + ".repeat");
    const std::string table =
        item[kRepeat].is_string() ? item[kRepeat].get<std::string>() : "the table in place";
    // The key is removed before substitution, so the copies are no longer repeats and rows written
    // in place are not themselves filled in.
    nlohmann::json shape = item;
    shape.erase(kRepeat);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      nlohmann::json copy = Substitution{rows[r], r, file, here, table}.Apply(shape);
      // `here` keeps the position in the source list, so an error inside a copy points at the
      // entry as written.
      ExpandIn(copy, file, here);
      out.push_back(std::move(copy));
    }
  }
  // Assigned only after the loop, since `item` refers into the old array.
  value = std::move(out);
}

}  // namespace fenomen
