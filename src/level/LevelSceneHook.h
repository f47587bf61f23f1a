#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "level/LevelContent.h"
#include "level/SceneryLayout.h"
#include "wardrobe/LookTable.h"

namespace fenomen {

class SceneLoader;
struct SceneEntry;

// What she wears in a level while she waits, when not the everyday look: a
// look of the looks table, a face, a pose (1 to 11; 0 keeps her idle loop).
// For pictures of a look.
struct IdleDress {
  std::string look;
  std::string face = "neutral";
  int pose = 0;
};

// The game's scene hook. It fills the shared level scene (scenes/level.json)
// from the level's content row: a scene entry whose params hold "level": n
// gets row n's situation, backdrop (its ground strip and its props where
// SceneryLayout puts them), choices, outfits and outcomes, written as
// "set" patches on the scene's "LevelCanvas" instance, and the panel it opens
// at its start goes to its FenomenManager. Her three rigs there are dressed
// from the looks table: the everyday look while she waits, the row's outfit
// on a right answer (delighted), its wrong outfit on a wrong one (sad). In
// every scene and template, a Heroine instance that says "wear" is dressed
// too (WearPatches). Each table is read once, when first needed.
class LevelSceneHook {
 public:
  // The template instance the hook fills.
  static constexpr std::string_view kCanvasTemplate = "LevelCanvas";
  // Her rigs inside it.
  static constexpr std::string_view kIdle = "Stage/Girl/Idle";
  static constexpr std::string_view kClothes = "Stage/Girl/Clothes";
  static constexpr std::string_view kClothes2 = "Stage/Girl/Clothes2";

  explicit LevelSceneHook(std::filesystem::path assetsDir, IdleDress idle = {});

  // Throws SceneDataError: for a bad or missing row it names
  // content/levels.json, the row and the field.
  void operator()(const SceneEntry& entry, nlohmann::json& document);

  // The content table, the looks table and where scenery stands, read on
  // first use.
  const LevelContent& Content();
  const LookTable& Looks();
  const SceneryLayout& Scenery();

  // Dresses the rigs of a template that say "wear" (the house's characters,
  // the wardrobe's panels).
  void DressTemplate(const std::string& file, nlohmann::json& document);

  // Gives the scene's FenomenManager the panel `row` opens at its start.
  static void TellManager(const SceneEntry& entry, const LevelContent::Row& row,
                          nlohmann::json& document);

 private:
  // The patches for one row, as the "set" object of the canvas instance.
  nlohmann::json Patches(const LevelContent::Row& row);
  void DressRigs(nlohmann::json& set, const LevelContent::Row& row);

  std::filesystem::path assetsDir_;
  IdleDress idle_;
  std::optional<LevelContent> content_;
  std::optional<LookTable> looks_;
  std::optional<SceneryLayout> scenery_;
};

// Sets the game's scene and template hooks on `loader`, reading the tables
// under `assetsDir`.
void InstallLevelSceneHook(SceneLoader& loader, const std::filesystem::path& assetsDir,
                           IdleDress idle = {});

}  // namespace fenomen
