#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "wardrobe/LookTable.h"

namespace fenomen {

// The level content table, assets/content/levels.json: one row per level
// scene (the levels 1..116 and the loop scene 117). A row holds what a player
// sees in that level:
//   {"level": 7, "situation": "Your closet is empty before a big party",
//    "background": "#ffe4f0",
//    "scenery": [{"emoji": "🛍️", "pos": [-370, 160], "size": 220}, ...],  2 or 3
//                             (x gives its side; SceneryLayout places it)
//    "choices": {"left": {"emoji": "👕", "label": "Old T-shirt"},
//                "right": {"emoji": "🛍️", "label": "Go shopping"}},
//    "right": "right",        the side that is right: "left" or "right"
//    "wrong": "outfit",       the other side: "outfit" (Clothes2) or "fail" (Fail)
//    "outfit": [["party_dress", "#ff5fa2", "#ffd700"], ["heels"]],  what the right choice puts on
//    "wrongOutfit": [...],    only with "wrong": "outfit"
//    "panel": {"tag": "ClotheHolder", "child": 1},   the panel shown at its start
//    "live": {...},           a live stream instead of the two buttons (below)
//    "note": "..."}           for designers
// An outfit is a list of garments of content/looks.json with their colours
// (her hair stays her own unless it names one), or the name of one of her
// looks ("Pumpkin"). Every row is checked when the table is read, so a fault
// names the row and the field before any scene is built from it; the
// garments are checked against the looks table when a scene wears them.
//
// A live row is streamed: its situation and choices (and "right") are the
// stream's first question, its outfit what she streams in, and "live" adds
// the rival and the second question:
//   "live": {"rival": {"handle": "@bradley", "emoji": "🧔"},
//            "second": {"situation": "...", "choices": {...}, "right": "left"}}
// A live row's "wrong" and "wrongOutfit" are not used.
class LevelContent {
 public:
  static constexpr std::string_view kFile = "content/levels.json";
  static constexpr std::size_t kMaxSituation = 60;  // code points: read at a glance
  static constexpr std::size_t kMaxLabel = 18;      // fits a choice button in two lines
  static constexpr std::size_t kMinScenery = 2;
  static constexpr std::size_t kMaxScenery = 3;

  struct Choice {
    std::string emoji;
    std::string label;
  };
  struct Prop {
    std::string emoji;
    Vec2 pos;
    float size = 200;
  };
  // The special panel this level opens at its start: the holder's tag and
  // the child index that is shown.
  struct Panel {
    std::string tag;
    int child = 0;
  };
  // A live stream's rival and its second question.
  struct Live {
    std::string rivalHandle;
    std::string rivalEmoji;
    std::string secondSituation;
    Choice secondLeft;
    Choice secondRight;
    bool secondRightSideIsRight = true;
  };
  static constexpr std::size_t kMaxHandle = 16;
  struct Row {
    std::string place;  // "levels[4]", for faults found later
    int level = 0;
    std::string situation;
    std::string background;
    std::vector<Prop> scenery;
    Choice left;
    Choice right;
    bool rightSideIsRight = true;  // "right": "right"
    bool wrongIsOutfit = true;     // "wrong": "outfit" (else "fail")
    Outfit outfit;
    std::optional<Outfit> wrongOutfit;  // only when the wrong choice is an outfit
    std::optional<Panel> panel;
    std::optional<Live> live;
    std::string note;

    // The FenomenManager outcome each side leads to: the right side
    // "Clothes", the other "Clothes2" for a wrong outfit, else "Fail".
    std::string RightOutcome() const;
    std::string LeftOutcome() const;
  };

  // Reads and checks the table under `assetsDir`; throws SceneDataError naming
  // content/levels.json, the row and the field.
  static LevelContent Load(const std::filesystem::path& assetsDir);
  static LevelContent FromJson(const nlohmann::json& document, const std::string& fileName);

  // Null when the table has no row for that level.
  const Row* Find(int level) const;
  const std::vector<Row>& Rows() const { return rows_; }
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
  std::vector<Row> rows_;
};

}  // namespace fenomen
