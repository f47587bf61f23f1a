#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "level/LevelContent.h"

namespace fenomen {

class SceneLoader;
struct SceneEntry;

// Fills the shared level scene (scenes/level.json) from the level's content
// row: a scene entry whose params hold "level": n gets row n's situation,
// backdrop, choices, outfits and outcomes, written as "set" patches on the
// scene's "LevelCanvas" instance, and the panel it opens at its start goes
// to its FenomenManager. Other scenes pass through untouched. The table is
// read once, on the first level scene built.
class LevelSceneHook {
 public:
  // The template instance the hook fills.
  static constexpr std::string_view kCanvasTemplate = "LevelCanvas";

  explicit LevelSceneHook(std::filesystem::path assetsDir);

  // Throws SceneDataError: for a bad or missing row it names
  // content/levels.json, the row and the field.
  void operator()(const SceneEntry& entry, nlohmann::json& document);

  // The content table, read on first use.
  const LevelContent& Content();

  // Gives the scene's FenomenManager the panel `row` opens at its start.
  static void TellManager(const SceneEntry& entry, const LevelContent::Row& row,
                          nlohmann::json& document);

 private:
  // The patches for one row, as the "set" object of the canvas instance.
  static nlohmann::json Patches(const LevelContent::Row& row);

  std::filesystem::path assetsDir_;
  std::optional<LevelContent> content_;
};

// Sets the level scene hook on `loader`, reading the table under `assetsDir`.
void InstallLevelSceneHook(SceneLoader& loader, const std::filesystem::path& assetsDir);

}  // namespace fenomen
