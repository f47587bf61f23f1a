/*
 * Reads the ordered list of scenes from JSON into entries that can be looked up by position or by
 * name. FromJson checks the document and walks its items: a plain item gives one entry, an item
 * with a range gives one per number with the "{i}" placeholder filled in. A shared add step
 * refuses repeated names and numbers entries as they arrive, so an index is a position in the
 * expanded list.
 */
#include "platform/core/SceneList.h"

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

#include "platform/core/FieldCodec.h"
#include "platform/core/ScenePatch.h"

namespace fenomen {

namespace {

// The level scenes share one file; a list this long is a typo.
constexpr long long kMaxRange = 100000;

std::string WrongType(std::string_view expected, const nlohmann::json& got) {
  return fmt::format("wrong value type: expected {}, got {}", expected, JsonTypeName(got));
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  // The search goes on after the inserted text, so a replacement containing the pattern is not
  // expanded again. The pattern must not be empty, or the loop would not end.
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

// "{i}" in every string becomes the number; a string that is exactly "{i}"
// becomes the integer itself.
nlohmann::json Substitute(const nlohmann::json& value, int i) {
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    // For i = 4, "{i}" gives the number 4 while "map_{i}" gives the text "map_4".
    if (s == "{i}") return i;
    return ReplaceAll(s, "{i}", std::to_string(i));
  }
  if (value.is_array() || value.is_object()) {
    // The copy keeps the shape. For an object the loop visits the values, so keys containing "{i}"
    // stay as they are.
    nlohmann::json out = value;
    for (auto& item : out)
      item = Substitute(item, i);
    return out;
  }
  return value;
}

// Checks and reads the fields of one item, prefixing faults with its place, such as
// scenes[2].name. It keeps references to the item and the file name, so both must outlive it.
class EntryReader {
 public:
  EntryReader(const nlohmann::json& data, const std::string& file, std::string where)
      : data_(data), file_(file), where_(std::move(where)) {}

  // An empty key blames the item itself rather than one of its fields.
  [[noreturn]] void Fail(std::string_view key, const std::string& reason) const {
    throw SceneDataError(file_, key.empty() ? where_ : fmt::format("{}.{}", where_, key), reason);
  }

  // Refusing unknown keys turns a misspelt optional field, which would otherwise be ignored, into
  // an error.
  void CheckKeys(std::initializer_list<std::string_view> allowed) const {
    for (auto it = data_.begin(); it != data_.end(); ++it) {
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
        Fail({}, fmt::format("unknown field \"{}\"", it.key()));
      }
    }
  }

  std::string Text(std::string_view key) const {
    const auto it = data_.find(key);
    if (it == data_.end()) Fail({}, fmt::format("missing field \"{}\"", key));
    if (!it->is_string()) Fail(key, WrongType("text", *it));
    if (it->get_ref<const std::string&>().empty()) Fail(key, "empty text");
    return it->get<std::string>();
  }

  nlohmann::json Params() const {
    const auto it = data_.find("params");
    if (it == data_.end()) return nlohmann::json::object();
    if (!it->is_object()) Fail("params", WrongType("an object", *it));
    return *it;
  }

  std::pair<int, int> Range() const {
    // Dereferenced without a check: the caller must already know that the item has a range.
    const nlohmann::json& range = *data_.find("range");
    std::int32_t first = 0;
    std::int32_t last = 0;
    if (!range.is_array() || range.size() != 2 || !range[0].is_number_integer() ||
        !range[1].is_number_integer()) {
      Fail("range", "wrong value type: expected [first, last] integers, got " + JsonSnippet(range));
    }
    // Widening to long long keeps the difference from overflowing. Both ends are included, so [1,
    // 100000] differs by 99999 and passes, while [0, 100000] is refused.
    if (!JsonToInt32(range[0], first) || !JsonToInt32(range[1], last) || first > last ||
        static_cast<long long>(last) - first >= kMaxRange) {
      Fail("range", "bad range " + JsonSnippet(range));
    }
    return {first, last};
  }

  const std::string& Where() const { return where_; }

 private:
  const nlohmann::json& data_;
  const std::string& file_;
  std::string where_;
};

}  // namespace

SceneList SceneList::Load(const std::filesystem::path& file) {
  const std::string name = file.string();
  return FromJson(ReadSceneData(file, name), name);
}

SceneList SceneList::FromJson(const nlohmann::json& doc, const std::string& fileName) try {
  if (!doc.is_object()) {
    throw SceneDataError(fileName, "(top)", WrongType("an object {\"scenes\": [...]}", doc));
  }
  EntryReader top(doc, fileName, "(top)");
  top.CheckKeys({"scenes"});
  const auto scenes = doc.find("scenes");
  if (scenes == doc.end()) top.Fail({}, "missing field \"scenes\"");
  if (!scenes->is_array()) throw SceneDataError(fileName, "scenes", WrongType("a list", *scenes));

  SceneList list;
  std::unordered_map<std::string, std::string> seen;  // name -> where it was first listed
  auto add = [&](SceneEntry entry, const std::string& where) {
    // emplace keeps the first place when the name is already there, which lets the error point at
    // both.
    if (auto [it, fresh] = seen.emplace(entry.name, where); !fresh) {
      throw SceneDataError(
          fileName, where,
          fmt::format("duplicate name \"{}\" (first at {})", entry.name, it->second));
    }
    // Replaces the 0 that callers put in index with the entry's position.
    entry.index = list.Count();
    list.entries_.push_back(std::move(entry));
  };

  for (std::size_t i = 0; i < scenes->size(); ++i) {
    const nlohmann::json& item = (*scenes)[i];
    const std::string where = fmt::format("scenes[{}]", i);
    if (!item.is_object()) throw SceneDataError(fileName, where, WrongType("an object", item));
    EntryReader reader(item, fileName, where);
    if (!item.contains("range")) {
      reader.CheckKeys({"name", "file", "params"});
      add({0, reader.Text("name"), reader.Text("file"), reader.Params()}, where);
      continue;
    }
    reader.CheckKeys({"range", "name", "file", "params"});
    const auto [first, last] = reader.Range();
    // Read once with placeholders intact. Over the range [3, 5], "level{i}" gives level3, level4
    // and level5; a name without "{i}" would fail as a duplicate on the second pass.
    const std::string name = reader.Text("name");
    const std::string file = reader.Text("file");
    const nlohmann::json params = reader.Params();
    for (int n = first; n <= last; ++n) {
      const std::string indexText = std::to_string(n);
      add({0, ReplaceAll(name, "{i}", indexText), ReplaceAll(file, "{i}", indexText),
           Substitute(params, n)},
          fmt::format("{} (i = {})", where, n));
      // At the largest int, ++n would overflow before n <= last could turn false, so the loop ends
      // here.
      if (n == INT32_MAX) break;
    }
  }
  return list;
} catch (const nlohmann::json::exception& e) {
  // Whatever the JSON library throws past the checks is a fault of the list too.
  throw SceneDataError(fileName, "(while reading)", e.what());
}

const SceneEntry* SceneList::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  // Points into the list's own vector, so it is valid only while the list is neither destroyed nor
  // reassigned.
  return &entries_[static_cast<std::size_t>(index)];
}

const SceneEntry* SceneList::Named(std::string_view name) const {
  for (const auto& e : entries_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

}  // namespace fenomen
