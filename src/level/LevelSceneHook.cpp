/*
 * Turns a level's content row into patches on the JSON document of a scene. The loader's scene
 * callback dresses the "wear" rigs first, then finds the row, merges its patches into the canvas
 * instance's "set", adds the live stream's part and last gives the start panel to the manager. The
 * patches are gathered in one object keyed by paths inside the canvas, which the scenery, choice
 * and dressing steps all write to. Both loader callbacks share one hook and so its cached tables;
 * once a table has been read, later edits to its file are not seen.
 */
#include "level/LevelSceneHook.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "level/Hashtag.h"
#include "level/LevelRules.h"
#include "level/LiveLevelPatches.h"
#include "level/SceneryLayout.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneList.h"
#include "platform/core/SceneLoader.h"
#include "wardrobe/Heroine.h"
#include "wardrobe/WearPatches.h"

namespace fenomen {

namespace {

// Where the row's parts sit inside the LevelCanvas template.
constexpr std::string_view kSituation = "GameUIHolder/TopBar/SituationCard/SituationText";
// The slot number is appended to this prefix, giving S0 to S2.
constexpr std::string_view kScenery = "Backdrop/Scenery/S";
constexpr std::string_view kGround = "Backdrop/Ground/";
constexpr std::string_view kChoices = "GameUIHolder/ChoiceArea";
constexpr std::string_view kPointer = "GameUIHolder/ChoiceArea/Pointer";
constexpr std::string_view kTrends = "GameUIHolder/Interface/Trends";
constexpr std::string_view kFirstTrend = "GameUIHolder/Interface/Trends/Board/Slot0/Text";

// The first levels point a new player at the choice to tap, once each.
constexpr int kPointerLevels = 2;
// The hand sits on the outer bottom corner of the card to tap, off its words.
constexpr float kPointerX = 482;
// Given for the right card; for the left one x changes sign and y stays.
constexpr float kPointerY = -160;

// Her face for each of her rigs.
constexpr const char* kRightFace = "delighted";
constexpr const char* kWrongFace = "sad";

// Clamps each channel before scaling, so a value outside 0 to 1 still gives two hex digits. Alpha
// is dropped. For example (1, 0.5, 0) becomes "#ff8000", as 127.5 rounds to 128.
std::string Hex(const Color& c) {
  const auto byte = [](float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return fmt::format("#{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b));
}

// One prop of the backdrop where the layout put it: its picture, a halo on
// a dark background, its shadow on the ground, the little table it stands
// on, the shadow of something hung on the wall.
void PatchProp(nlohmann::json& set, const std::string& path, const SceneryLayout::Placed& p,
               bool dark) {
  using Kind = SceneryLayout::Kind;
  const float s = p.size;
  nlohmann::json& prop = set[path];
  prop["active"] = true;
  prop["pos"] = {p.pos.x, p.pos.y};
  set[path + "/Art"]["size"] = {s, s};
  set[path + "/Art"]["Image"]["sprite"] = "emoji:" + p.emoji;
  // The optional parts get their active flag written whether on or off, so the result does not
  // depend on how the template left them.
  set[path + "/Halo"]["active"] = dark;
  set[path + "/Halo"]["size"] = {s * 1.25f, s * 1.25f};
  set[path + "/Plate"]["active"] = p.kind == Kind::Wall;
  set[path + "/Plate"]["size"] = {s * 1.02f, s * 1.02f};
  const bool stands = p.kind == Kind::Ground || p.kind == Kind::Table;
  // The parts below are placed relative to the prop, so the layout's bottom is turned into an
  // offset from the prop's own position. A bottom of -100 under a prop at y 20 gives -120.
  const float foot = p.bottom - p.pos.y;
  set[path + "/Contact"]["active"] = stands;
  if (stands) {
    // On a table the shadow follows the table's width, on the ground the picture's: a prop of size
    // 200 gets a shadow 144 wide and 28.8 high.
    const float width =
        p.kind == Kind::Table ? SceneryLayout::kTableWidth * 0.6f * p.scale : s * 0.72f;
    set[path + "/Contact"]["pos"] = {0, foot};
    set[path + "/Contact"]["size"] = {width, width * 0.2f};
  }
  set[path + "/Table"]["active"] = p.kind == Kind::Table;
  if (p.kind == Kind::Table) {
    // The table's origin is at the foot and its parts are measured up from there: the leg's
    // position is half its height, the top's a little under the full height. All sizes carry the
    // prop's scale, so table and prop shrink together.
    const float h = SceneryLayout::kTableHeight * p.scale;
    set[path + "/Table"]["pos"] = {0, foot};
    set[path + "/Table/Leg"]["pos"] = {0, h / 2};
    set[path + "/Table/Leg"]["size"] = {24 * p.scale, h};
    set[path + "/Table/Top"]["pos"] = {0, h - 10 * p.scale};
    set[path + "/Table/Top"]["size"] = {SceneryLayout::kTableWidth * p.scale, 22 * p.scale};
  }
}

void PatchChoice(nlohmann::json& set, std::string_view side, const LevelContent::Choice& choice,
                 const std::string& id) {
  // The side appears twice in the path: "Left" gives "GameUIHolder/ChoiceArea/LeftSlot/Left".
  const std::string button = fmt::format("{}/{}Slot/{}", kChoices, side, side);
  set[button + "/Emoji"]["Image"]["sprite"] = "emoji:" + choice.emoji;
  PatchLevelText(set, button + "/Label", id, choice.label);
}

// The index of the top-level LevelCanvas instance, or -1.
int FindCanvasInstance(const nlohmann::json& document) {
  // Gives an index instead of a pointer because the caller also names the position in its error
  // text. Only the top level of "objects" is searched and the first match wins.
  const auto objects = document.find("objects");
  if (objects == document.end() || !objects->is_array()) return -1;
  for (std::size_t i = 0; i < objects->size(); ++i) {
    const nlohmann::json& object = (*objects)[i];
    if (object.is_object() && object.value("template", "") == LevelSceneHook::kCanvasTemplate) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The level manager's component in the scene: the first component of type
// FenomenManager on a top-level object; null when there is none.
nlohmann::json* FindManager(nlohmann::json& document) {
  // The returned pointer refers into the document, so it must be used before anything adds to or
  // removes from the arrays that hold it.
  auto objects = document.find("objects");
  if (objects == document.end() || !objects->is_array()) return nullptr;
  for (nlohmann::json& object : *objects) {
    if (!object.is_object()) continue;
    auto components = object.find("components");
    if (components == object.end() || !components->is_array()) continue;
    for (nlohmann::json& component : *components) {
      if (component.is_object() && component.value("type", "") == "FenomenManager") {
        return &component;
      }
    }
  }
  return nullptr;
}

}  // namespace

// Reads no table, so a missing or faulty file shows up at the first scene or template that needs
// it, not here.
LevelSceneHook::LevelSceneHook(std::filesystem::path assetsDir, IdleDress idle)
    : assetsDir_(std::move(assetsDir)), idle_(std::move(idle)) {}

const LevelContent& LevelSceneHook::Content() {
  // A table that fails to read is read again next time, so a fixed file is
  // picked up without a restart.
  if (!content_) content_ = LevelContent::Load(assetsDir_);
  // The cached table is not replaced once it is read, so this reference and row pointers taken
  // from it stay good as long as the hook lives.
  return *content_;
}

const SceneryLayout& LevelSceneHook::Scenery() {
  // If the load throws, the cache stays empty and the next call tries again.
  if (!scenery_) scenery_ = SceneryLayout::Load(assetsDir_);
  return *scenery_;
}

const LookTable& LevelSceneHook::Looks() {
  if (!looks_) looks_ = LookTable::Load(assetsDir_);
  return *looks_;
}

// Writes the clothes of her three rigs into the same patch object as the rest of the row. The file
// name and row place passed along let a fault in a garment be traced to its source, since garments
// are checked only when worn.
void LevelSceneHook::DressRigs(nlohmann::json& set, const LevelContent::Row& row) {
  const LookTable& looks = Looks();
  const std::string levels = Content().FileName();
  const std::string table(LookTable::kFile);
  const std::string idle(kIdle);
  // Without a requested look, the requested face and pose are ignored too and she waits in the
  // everyday look with the default face.
  if (idle_.look.empty()) {
    looks.Dress(set, idle, Outfit{looks.Everyday().name, {}}, WearPatches::kDefaultFace, table,
                "everyday");
  } else {
    looks.Dress(set, idle, Outfit{idle_.look, {}}, idle_.face, table, "the look asked for");
    // A pose of 0 leaves the animator's default state as the template has it.
    if (idle_.pose > 0) {
      set[idle]["Animator"]["defaultState"] = fmt::format("{}{}", Heroine::kPoseState, idle_.pose);
    }
  }
  // Together with the row's place this gives a text such as "levels[6].outfit (level 7)".
  const std::string suffix = fmt::format(" (level {})", row.level);
  looks.Dress(set, std::string(kClothes), row.outfit, kRightFace, levels,
              row.place + ".outfit" + suffix);
  // A plain fail never shows the wrong outfit; the template's look stays.
  if (row.wrongOutfit) {
    looks.Dress(set, std::string(kClothes2), *row.wrongOutfit, kWrongFace, levels,
                row.place + ".wrongOutfit" + suffix);
  }
}

// Builds the whole patch object for one row without touching the scene document, so a throw on the
// way leaves the canvas instance as it was. It may read the content, scenery and looks tables on
// the way.
nlohmann::json LevelSceneHook::Patches(const LevelContent::Row& row) {
  nlohmann::json set = nlohmann::json::object();
  set[""]["Image"]["color"] = row.background;
  set[""]["LevelChoice"]["rightOutcome"] = row.RightOutcome();
  set[""]["LevelChoice"]["leftOutcome"] = row.LeftOutcome();
  // Prefix of the text ids, for example "level.7.situation" and "level.7.left".
  const std::string id = fmt::format("level.{}.", row.level);
  PatchLevelText(set, std::string(kSituation), id + "situation", row.situation);

  Color background;
  ParseColor(row.background, background);  // checked when the table was read
  const SceneryLayout::Ground ground = SceneryLayout::GroundFor(background);
  const std::string groundPath(kGround);
  set[groundPath + "Far"]["Image"]["color"] = Hex(ground.far);
  set[groundPath + "Near"]["Image"]["color"] = Hex(ground.near);
  set[groundPath + "Horizon"]["Image"]["color"] = Hex(ground.horizon);
  // The bubbles of a level stand up high at the sides: the free collection
  // item on the left, the reward balloon on the right.
  SceneryLayout::Reserved bubbles;
  // Both flags must be set before the layout runs, as it takes them as input for placing the
  // props.
  bubbles.leftHigh = IsCollectionLevel(row.level);
  bubbles.rightHigh = row.panel && row.panel->tag == "RewardBalloon";
  std::vector<SceneryLayout::Placed> placed = Scenery().Place(row, Content().FileName(), bubbles);
  // Drawn from the back: what stands farther off first.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const auto& a, const auto& b) { return a.scale < b.scale; });
  // Runs over all the template's slots, not just the placed props: a row with two props switches
  // S2 off instead of leaving it as the template has it. After the sort, S0 holds the prop with
  // the smallest scale.
  for (std::size_t i = 0; i < LevelContent::kMaxScenery; ++i) {
    const std::string path = fmt::format("{}{}", kScenery, i);
    if (i < placed.size()) {
      PatchProp(set, path, placed[i], ground.dark);
    } else {
      set[path]["active"] = false;
    }
  }

  PatchChoice(set, "Left", row.left, id + "left");
  PatchChoice(set, "Right", row.right, id + "right");
  // The first trend is the look that wins.
  PatchLevelText(set, std::string(kFirstTrend), id + "trend",
                 Hashtag(row.rightSideIsRight ? row.right.label : row.left.label));
  // A live stream's own board stands where the trends would.
  if (row.live) set[std::string(kTrends)]["active"] = false;
  if (row.level <= kPointerLevels) {
    const std::string pointer(kPointer);
    set[pointer]["active"] = true;
    set[pointer]["pos"] = {row.rightSideIsRight ? kPointerX : -kPointerX, kPointerY};
    // The name differs by level, so the hand's one showing in level 1 is kept apart from the one
    // in level 2.
    set[pointer]["WorkOnce"]["name2"] = fmt::format("PointerLevel{}", row.level);
  }
  DressRigs(set, row);
  return set;
}

void LevelSceneHook::operator()(const SceneEntry& entry, nlohmann::json& document) {
  // Comes before the level checks, because scenes without a level number can hold "wear" rigs too.
  // The looks table is read only when there is something to dress.
  if (WearPatches::Present(document)) WearPatches::Apply(document, entry.file, Looks());
  // A scene without params, or without "level" in them, is an ordinary scene and ends here with no
  // error.
  if (!entry.params.is_object()) return;
  const auto param = entry.params.find("level");
  if (param == entry.params.end()) return;
  // A text "7" or a fraction such as 7.0 is refused instead of being converted.
  if (!param->is_number_integer()) {
    throw SceneDataError("scenes.json",
                         fmt::format("scene {} \"{}\" params.level", entry.index, entry.name),
                         fmt::format("expected a level number, got {}", param->dump()));
  }
  const int level = param->get<int>();
  const LevelContent& content = Content();
  const LevelContent::Row* row = content.Find(level);
  if (row == nullptr) {
    throw SceneDataError(
        content.FileName(), "levels",
        fmt::format("no row for level {} (scene {} \"{}\")", level, entry.index, entry.name));
  }
  const int canvasIndex = FindCanvasInstance(document);
  if (canvasIndex < 0) {
    throw SceneDataError(entry.file, "objects",
                         fmt::format("no \"{}\" instance to fill with level {} of {}",
                                     kCanvasTemplate, level, content.FileName()));
  }
  // Looking up a missing "set" creates it as null, which the next line turns into an empty object.
  // The reference points into the document, so adding elements to "objects" while it is in use
  // could leave it dangling.
  nlohmann::json& set = document["objects"][static_cast<std::size_t>(canvasIndex)]["set"];
  if (set.is_null()) set = nlohmann::json::object();
  if (!set.is_object()) {
    throw SceneDataError(entry.file, fmt::format("objects[{}].set", canvasIndex),
                         "wrong value type: expected an object of patches");
  }
  // Objects are merged key by key, so patches the scene file already has on other fields survive,
  // while the row wins where both set the same one. Arrays such as "pos" are replaced whole, and a
  // null would remove its key.
  set.merge_patch(Patches(*row));
  // Runs after the merge, so the stream's patches are applied to a set that already holds the
  // row's own.
  if (row->live) PatchLiveLevel(*row, set, document);

  TellManager(entry, *row, document);
}

// Templates have no level number, so only the "wear" step of the scene hook applies to them.
void LevelSceneHook::DressTemplate(const std::string& file, nlohmann::json& document) {
  if (WearPatches::Present(document)) WearPatches::Apply(document, file, Looks());
}

// Writes both panel fields even when the row has no panel, as an empty tag and child 0, so a panel
// named in the shared scene file does not carry over into such a level.
void LevelSceneHook::TellManager(const SceneEntry& entry, const LevelContent::Row& row,
                                 nlohmann::json& document) {
  nlohmann::json* manager = FindManager(document);
  if (manager == nullptr) {
    throw SceneDataError(entry.file, "objects",
                         fmt::format("no FenomenManager to give level {}'s panel", row.level));
  }
  (*manager)["startPanelTag"] = row.panel ? row.panel->tag : std::string();
  (*manager)["startPanelChild"] = row.panel ? row.panel->child : 0;
}

void InstallLevelSceneHook(SceneLoader& loader, const std::filesystem::path& assetsDir,
                           IdleDress idle) {
  // Both callbacks hold a share of the same hook, which keeps it alive as long as the loader keeps
  // either one and lets scenes and templates use the same loaded looks table.
  auto hook = std::make_shared<LevelSceneHook>(assetsDir, std::move(idle));
  loader.SetSceneHook(
      [hook](const SceneEntry& entry, nlohmann::json& document) { (*hook)(entry, document); });
  loader.SetTemplateHook([hook](const std::string& file, nlohmann::json& document) {
    hook->DressTemplate(file, document);
  });
}

}  // namespace fenomen
