#include "level/LevelSceneHook.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <utility>

#include "level/LiveLevelPatches.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneList.h"
#include "platform/core/SceneLoader.h"
#include "wardrobe/Heroine.h"
#include "wardrobe/WearPatches.h"

namespace fenomen {

namespace {

// Where the row's parts sit inside the LevelCanvas template.
constexpr std::string_view kSituation = "GameUIHolder/TopBar/SituationCard/SituationText";
constexpr std::string_view kScenery = "Backdrop/Scenery/S";
constexpr std::string_view kChoices = "GameUIHolder/ChoiceArea";

// Her face for each of her rigs.
constexpr const char* kRightFace = "delighted";
constexpr const char* kWrongFace = "sad";

void PatchChoice(nlohmann::json& set, std::string_view side, const LevelContent::Choice& choice) {
  const std::string button = fmt::format("{}/{}Slot/{}", kChoices, side, side);
  set[button + "/Emoji"]["Image"]["sprite"] = "emoji:" + choice.emoji;
  set[button + "/Label"]["Text"]["text"] = choice.label;
}

// The index of the top-level LevelCanvas instance, or -1.
int FindCanvasInstance(const nlohmann::json& document) {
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

LevelSceneHook::LevelSceneHook(std::filesystem::path assetsDir, IdleDress idle)
    : assetsDir_(std::move(assetsDir)), idle_(std::move(idle)) {}

const LevelContent& LevelSceneHook::Content() {
  // A table that fails to read is read again next time, so a fixed file is
  // picked up without a restart.
  if (!content_) content_ = LevelContent::Load(assetsDir_);
  return *content_;
}

const LookTable& LevelSceneHook::Looks() {
  if (!looks_) looks_ = LookTable::Load(assetsDir_);
  return *looks_;
}

void LevelSceneHook::DressRigs(nlohmann::json& set, const LevelContent::Row& row) {
  const LookTable& looks = Looks();
  const std::string levels = Content().FileName();
  const std::string table(LookTable::kFile);
  const std::string idle(kIdle);
  if (idle_.look.empty()) {
    looks.Dress(set, idle, Outfit{looks.Everyday().name, {}}, WearPatches::kDefaultFace, table,
                "everyday");
  } else {
    looks.Dress(set, idle, Outfit{idle_.look, {}}, idle_.face, table, "the look asked for");
    if (idle_.pose > 0) {
      set[idle]["Animator"]["defaultState"] = fmt::format("{}{}", Heroine::kPoseState, idle_.pose);
    }
  }
  const std::string suffix = fmt::format(" (level {})", row.level);
  looks.Dress(set, std::string(kClothes), row.outfit, kRightFace, levels,
              row.place + ".outfit" + suffix);
  // A plain fail never shows the wrong outfit; the template's look stays.
  if (row.wrongOutfit) {
    looks.Dress(set, std::string(kClothes2), *row.wrongOutfit, kWrongFace, levels,
                row.place + ".wrongOutfit" + suffix);
  }
}

nlohmann::json LevelSceneHook::Patches(const LevelContent::Row& row) {
  nlohmann::json set = nlohmann::json::object();
  set[""]["Image"]["color"] = row.background;
  set[""]["LevelChoice"]["rightOutcome"] = row.RightOutcome();
  set[""]["LevelChoice"]["leftOutcome"] = row.LeftOutcome();
  set[std::string(kSituation)]["Text"]["text"] = row.situation;

  for (std::size_t i = 0; i < LevelContent::kMaxScenery; ++i) {
    nlohmann::json& prop = set[fmt::format("{}{}", kScenery, i)];
    if (i >= row.scenery.size()) {
      prop["active"] = false;
      continue;
    }
    const LevelContent::Prop& p = row.scenery[i];
    prop["pos"] = {p.pos.x, p.pos.y};
    prop["size"] = {p.size, p.size};
    prop["Image"]["sprite"] = "emoji:" + p.emoji;
  }

  PatchChoice(set, "Left", row.left);
  PatchChoice(set, "Right", row.right);
  DressRigs(set, row);
  return set;
}

void LevelSceneHook::operator()(const SceneEntry& entry, nlohmann::json& document) {
  if (WearPatches::Present(document)) WearPatches::Apply(document, entry.file, Looks());
  if (!entry.params.is_object()) return;
  const auto param = entry.params.find("level");
  if (param == entry.params.end()) return;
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
  nlohmann::json& set = document["objects"][static_cast<std::size_t>(canvasIndex)]["set"];
  if (set.is_null()) set = nlohmann::json::object();
  if (!set.is_object()) {
    throw SceneDataError(entry.file, fmt::format("objects[{}].set", canvasIndex),
                         "wrong value type: expected an object of patches");
  }
  set.merge_patch(Patches(*row));
  if (row->live) PatchLiveLevel(*row, set, document);

  TellManager(entry, *row, document);
}

void LevelSceneHook::DressTemplate(const std::string& file, nlohmann::json& document) {
  if (WearPatches::Present(document)) WearPatches::Apply(document, file, Looks());
}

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
  auto hook = std::make_shared<LevelSceneHook>(assetsDir, std::move(idle));
  loader.SetSceneHook(
      [hook](const SceneEntry& entry, nlohmann::json& document) { (*hook)(entry, document); });
  loader.SetTemplateHook([hook](const std::string& file, nlohmann::json& document) {
    hook->DressTemplate(file, document);
  });
}

}  // namespace fenomen
