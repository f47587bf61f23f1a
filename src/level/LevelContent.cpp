/*
 * Turns the JSON level table into checked rows and looks them up by level number. Load reads the
 * file and FromJson walks the list, where ReadRow builds one row from nested RowReader objects
 * that carry their place in the document down with them. The first fault throws a SceneDataError,
 * so a caller gets either a complete table or none. Unknown fields are refused as well as missing
 * ones, which means a new field needs an entry in the matching CheckKeys list as well as code to
 * read it.
 */
#include "level/LevelContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <set>

#include "platform/core/FieldCodec.h"
#include "platform/core/Image.h"
#include "platform/core/ScenePatch.h"
#include "platform/core/Utf8.h"

namespace fenomen {

namespace {

// Reads one JSON object of the table, naming its place in every fault:
// "levels[4].choices.left.label (level 5)".
class RowReader {
 public:
  RowReader(const nlohmann::json& data, const std::string& file, std::string place,
            std::string suffix)
      : data_(data), file_(file), place_(std::move(place)), suffix_(std::move(suffix)) {}

  // An empty key blames the object itself instead of one of its fields. Since this never returns,
  // the code after a failed check can rely on the checked condition, and OneOf can end without a
  // return.
  [[noreturn]] void Fail(std::string_view key, const std::string& reason) const {
    std::string place = key.empty() ? place_ : fmt::format("{}.{}", place_, key);
    throw SceneDataError(file_, place + suffix_, reason);
  }

  void CheckObject(std::string_view what) const {
    if (!data_.is_object()) {
      Fail({},
           fmt::format("wrong value type: expected {} {{...}}, got {}", what, JsonTypeName(data_)));
    }
  }

  // Run CheckObject first: key() has a meaning only for the members of an object, and the JSON
  // library throws its own exception for array elements.
  void CheckKeys(std::initializer_list<std::string_view> allowed) const {
    for (auto it = data_.begin(); it != data_.end(); ++it) {
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
        Fail(it.key(), "unknown field");
      }
    }
  }

  bool Has(std::string_view key) const { return data_.contains(key); }

  const nlohmann::json& Value(std::string_view key) const {
    const auto it = data_.find(key);
    if (it == data_.end()) Fail(key, "missing field");
    return *it;
  }

  // The suffix is handed on unchanged, so a fault deep inside a row still names its level.
  RowReader Child(std::string_view key) const {
    RowReader child(Value(key), file_, fmt::format("{}.{}", place_, key), suffix_);
    return child;
  }

  // A limit of 0 means no limit. Length is counted in code points, not bytes, so "é" counts as one
  // although it takes two bytes; the validity check comes first because counting relies on
  // well-formed text.
  std::string Text(std::string_view key, std::size_t maxCodePoints = 0) const {
    const nlohmann::json& v = Value(key);
    if (!v.is_string()) {
      Fail(key, fmt::format("wrong value type: expected text, got {}", JsonTypeName(v)));
    }
    std::string text = v.get<std::string>();
    if (!utf8::IsValid(text)) Fail(key, "the text is not valid UTF-8");
    if (text.empty()) Fail(key, "the text is empty");
    const std::size_t length = utf8::CountCodePoints(text);
    if (maxCodePoints > 0 && length > maxCodePoints) {
      Fail(key, fmt::format("\"{}\" is {} characters long; at most {} fit", text, length,
                            maxCodePoints));
    }
    return text;
  }

  // A value that is not text ends in the same fault as a wrong word, for example: expected "left"
  // or "right", got 3.
  std::string OneOf(std::string_view key, std::initializer_list<std::string_view> choices) const {
    const nlohmann::json& v = Value(key);
    if (v.is_string()) {
      const std::string text = v.get<std::string>();
      if (std::find(choices.begin(), choices.end(), text) != choices.end()) return text;
    }
    std::string list;
    for (const std::string_view c : choices)
      list += fmt::format("{}\"{}\"", list.empty() ? "" : " or ", c);
    Fail(key, fmt::format("expected {}, got {}", list, v.dump()));
  }

  std::string Colour(std::string_view key) const {
    const nlohmann::json& v = Value(key);
    // Parsed only to test the value; the caller gets the text as written.
    Color parsed;
    if (!v.is_string() || !ParseColor(v, parsed)) {
      Fail(key, fmt::format("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got {}", v.dump()));
    }
    return v.get<std::string>();
  }

  // An emoji the Image widget accepts as a sprite ("emoji:<text>").
  std::string Emoji(std::string_view key) const {
    std::string emoji = Text(key);
    // Letters or spaces mean a word was written where a picture belongs.
    const bool wordy = std::any_of(emoji.begin(), emoji.end(), [](char c) {
      // Only ASCII letters and the space count. The bytes of multi-byte characters are all 0x80 or
      // above and cannot match, and digits pass because keycap emoji begin with one.
      // CheckImageSprite then has the last word, with null meaning accepted.
      return c == ' ' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    if (wordy || CheckImageSprite("emoji:" + emoji) != nullptr) {
      Fail(key, fmt::format("\"{}\" is not an emoji", emoji));
    }
    return emoji;
  }

  int Int(std::string_view key) const {
    const nlohmann::json& v = Value(key);
    // 5.0 is refused too, since the JSON library stores it as a floating-point number.
    if (!v.is_number_integer()) {
      Fail(key, fmt::format("wrong value type: expected a whole number, got {}", v.dump()));
    }
    // Read as 64 bits so that 3000000000 meets the range test instead of being cut down by the
    // cast. Zero passes here; a caller that needs more, such as the level number, adds its own
    // bound.
    const auto wide = v.get<std::int64_t>();
    if (wide < 0 || wide > INT32_MAX) Fail(key, fmt::format("{} is out of range", wide));
    return static_cast<int>(wide);
  }

  float Number(std::string_view key) const {
    const nlohmann::json& v = Value(key);
    if (!v.is_number()) {
      Fail(key, fmt::format("wrong value type: expected a number, got {}", v.dump()));
    }
    return v.get<float>();
  }

  Vec2 Position(std::string_view key) const {
    const nlohmann::json& v = Value(key);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      Fail(key, fmt::format("wrong value type: expected [x, y], got {}", v.dump()));
    }
    return {v[0].get<float>(), v[1].get<float>()};
  }

  const nlohmann::json& Data() const { return data_; }
  const std::string& Place() const { return place_; }
  const std::string& Suffix() const { return suffix_; }

 private:
  // Both references are borrowed: the JSON document and the file name must outlive the reader and
  // the children made from it. The place and suffix are the reader's own copies.
  const nlohmann::json& data_;
  const std::string& file_;
  std::string place_;
  std::string suffix_;
};

// Passes the place and suffix along, so ReadOutfit can locate its faults in the same way as the
// reader.
Outfit ReadWorn(const RowReader& r, const std::string& file) {
  return ReadOutfit(r.Data(), file, r.Place(), r.Suffix());
}

LevelContent::Choice ReadChoice(const RowReader& r) {
  r.CheckObject("a choice");
  r.CheckKeys({"emoji", "label"});
  // Braced initialisers run left to right, so a choice with two faults reports its emoji first.
  return {r.Emoji("emoji"), r.Text("label", LevelContent::kMaxLabel)};
}

LevelContent::Live ReadLive(const RowReader& r) {
  r.CheckObject("a live stream {\"rival\", \"second\"}");
  r.CheckKeys({"rival", "second"});
  LevelContent::Live live;
  const RowReader rival = r.Child("rival");
  rival.CheckObject("a rival {\"handle\", \"emoji\"}");
  rival.CheckKeys({"handle", "emoji"});
  live.rivalHandle = rival.Text("handle", LevelContent::kMaxHandle);
  // front() needs a non-empty string, which Text has already ensured.
  if (live.rivalHandle.front() != '@') rival.Fail("handle", "a handle starts with @");
  live.rivalEmoji = rival.Emoji("emoji");
  const RowReader second = r.Child("second");
  second.CheckObject("the second question {\"situation\", \"choices\", \"right\"}");
  second.CheckKeys({"situation", "choices", "right"});
  live.secondSituation = second.Text("situation", LevelContent::kMaxSituation);
  const RowReader choices = second.Child("choices");
  choices.CheckObject("the choices {\"left\", \"right\"}");
  choices.CheckKeys({"left", "right"});
  live.secondLeft = ReadChoice(choices.Child("left"));
  live.secondRight = ReadChoice(choices.Child("right"));
  live.secondRightSideIsRight = second.OneOf("right", {"left", "right"}) == "right";
  return live;
}

// Both limits are inclusive. The place gains the item's index counted from 0, so a bad size in the
// third prop of the fifth row reads "levels[4].scenery[2].size".
std::vector<LevelContent::Prop> ReadScenery(const RowReader& r, const std::string& file) {
  const nlohmann::json& list = r.Data();
  if (!list.is_array() || list.size() < LevelContent::kMinScenery ||
      list.size() > LevelContent::kMaxScenery) {
    r.Fail({}, fmt::format("expected a list of {} to {} scenery emoji, got {}",
                           LevelContent::kMinScenery, LevelContent::kMaxScenery, list.dump()));
  }
  std::vector<LevelContent::Prop> props;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const RowReader item(list[i], file, fmt::format("{}[{}]", r.Place(), i), r.Suffix());
    item.CheckObject("a scenery emoji");
    item.CheckKeys({"emoji", "pos", "size"});
    LevelContent::Prop prop{item.Emoji("emoji"), item.Position("pos")};
    // Without a size the prop keeps the default from its type.
    if (item.Has("size")) {
      prop.size = item.Number("size");
      // Negated rather than written as size <= 0, so that NaN is refused too.
      if (!(prop.size > 0)) item.Fail("size", "the size must be above 0");
    }
    props.push_back(std::move(prop));
  }
  return props;
}

LevelContent::Row ReadRow(const nlohmann::json& data, const std::string& file, std::size_t index) {
  std::string suffix;
  if (data.is_object()) {
    // Worked out before the row is checked, so that even the first faults can name the level. If
    // the level is missing or not a whole number the suffix stays empty and the row index alone
    // gives the place.
    if (const auto level = data.find("level"); level != data.end() && level->is_number_integer())
      suffix = fmt::format(" (level {})", level->get<std::int64_t>());
  }
  const RowReader r(data, file, fmt::format("levels[{}]", index), suffix);
  r.CheckObject("a level row");
  r.CheckKeys({"level", "situation", "background", "scenery", "choices", "right", "wrong", "outfit",
               "wrongOutfit", "panel", "live", "note"});

  LevelContent::Row row;
  row.place = r.Place();
  row.level = r.Int("level");
  if (row.level < 1) r.Fail("level", "levels count from 1");
  row.situation = r.Text("situation", LevelContent::kMaxSituation);
  row.background = r.Colour("background");
  row.scenery = ReadScenery(r.Child("scenery"), file);

  const RowReader choices = r.Child("choices");
  choices.CheckObject("the choices {\"left\", \"right\"}");
  choices.CheckKeys({"left", "right"});
  row.left = ReadChoice(choices.Child("left"));
  row.right = ReadChoice(choices.Child("right"));

  // OneOf lets only the two words through, so anything but "right" here is "left".
  row.rightSideIsRight = r.OneOf("right", {"left", "right"}) == "right";
  row.wrongIsOutfit = r.OneOf("wrong", {"outfit", "fail"}) == "outfit";
  row.outfit = ReadWorn(r.Child("outfit"), file);
  // The wrong outfit is tied to the kind of wrong choice: required for "outfit", refused for
  // "fail".
  if (row.wrongIsOutfit) {
    row.wrongOutfit = ReadWorn(r.Child("wrongOutfit"), file);
  } else if (r.Has("wrongOutfit")) {
    r.Fail("wrongOutfit", "only a level whose wrong choice is \"outfit\" has a wrong outfit");
  }

  if (r.Has("panel")) {
    const RowReader panel = r.Child("panel");
    panel.CheckObject("a panel {\"tag\", \"child\"}");
    panel.CheckKeys({"tag", "child"});
    row.panel = LevelContent::Panel{panel.Text("tag"), panel.Int("child")};
  }
  if (r.Has("live")) row.live = ReadLive(r.Child("live"));
  if (r.Has("note")) row.note = r.Text("note");
  return row;
}

}  // namespace

// Exactly one side of a row yields "Clothes". With right = "left" and wrong = "outfit",
// LeftOutcome gives "Clothes" and RightOutcome gives "Clothes2"; with wrong = "fail" the latter
// becomes "Fail". These are the names LevelChoice compares against, so they must change together.
std::string LevelContent::Row::RightOutcome() const {
  if (rightSideIsRight) return "Clothes";
  return wrongIsOutfit ? "Clothes2" : "Fail";
}

std::string LevelContent::Row::LeftOutcome() const {
  if (!rightSideIsRight) return "Clothes";
  return wrongIsOutfit ? "Clothes2" : "Fail";
}

LevelContent LevelContent::Load(const std::filesystem::path& assetsDir) {
  const std::string file(kFile);
  // Faults quote the relative name kFile, not the full path under the assets directory.
  return FromJson(ReadSceneData(assetsDir / kFile, file), file);
}

LevelContent LevelContent::FromJson(const nlohmann::json& document,
                                    const std::string& fileName) try {
  if (!document.is_object() || !document.contains("levels")) {
    throw SceneDataError(fileName, "top level", "expected {\"levels\": [...]}");
  }
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (it.key() != "levels") throw SceneDataError(fileName, it.key(), "unknown field");
  }
  // Indexing a const JSON object requires the key to exist, which the contains test above
  // guarantees.
  const nlohmann::json& list = document["levels"];
  if (!list.is_array()) {
    throw SceneDataError(
        fileName, "levels",
        fmt::format("wrong value type: expected a list of rows, got {}", JsonTypeName(list)));
  }
  LevelContent content;
  content.fileName_ = fileName;
  std::set<int> seen;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Row row = ReadRow(list[i], fileName, i);
    // insert reports false when the number is already in the set. Gaps and unsorted rows are
    // accepted; only a repeated level is a fault.
    if (!seen.insert(row.level).second) {
      throw SceneDataError(fileName, fmt::format("levels[{}].level (level {})", i, row.level),
                           "a second row for the same level");
    }
    content.rows_.push_back(std::move(row));
  }
  return content;
} catch (const nlohmann::json::exception& e) {
  // Whatever the JSON library throws past the checks is a fault of the table too.
  throw SceneDataError(fileName, "(while reading)", e.what());
}

// Matches the row's level number, not its position in the list, and returns null when there is
// none. The pointer leads into this object's own rows, so it must not be kept longer than the
// LevelContent.
const LevelContent::Row* LevelContent::Find(int level) const {
  for (const Row& row : rows_) {
    if (row.level == level) return &row;
  }
  return nullptr;
}

}  // namespace fenomen
