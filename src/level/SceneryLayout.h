#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/LevelContent.h"
#include "platform/core/Math.h"

namespace fenomen {

// Where a level's scenery stands. Every scenery emoji of the level table is
// listed in content/scenery.json as something on the ground (a tree, a
// sofa), on a little table (a cup, a phone), hung on the wall (a mirror) or
// up in the sky (a cloud, a balloon). A row only says which side each prop
// is on (the sign of its x) and how big it is; its place follows from that:
// on each side one spot on the ground and one up high, a second, farther
// spot of each when those are taken (or when a bubble of the level takes the
// one up high). The backdrop's ground strip takes its
// colours from the row's background.
class SceneryLayout {
 public:
  static constexpr std::string_view kFile = "content/scenery.json";

  enum class Kind { Ground, Table, Wall, Sky };

  // The ground strip: its far band starts at the horizon, the near band
  // under it reaches the bottom of the screen; she stands on the near one.
  static constexpr float kHorizonY = -360;
  static constexpr float kFarBottomY = -430;
  // Where props stand, and the little table's height.
  static constexpr float kStandY = -455;
  static constexpr float kTableHeight = 120;
  static constexpr float kTableWidth = 170;
  static constexpr float kFarScale = 0.7f;

  struct Placed {
    std::string emoji;
    Kind kind = Kind::Ground;
    Vec2 pos;          // the picture's centre
    float size = 200;  // its square box
    float bottom = 0;  // where it (or its table) stands, for ground and table
    float scale = 1;   // a farther spot draws it (and its table) smaller
  };

  struct Ground {
    Color far;
    Color near;
    Color horizon;      // a thin line along the top
    bool dark = false;  // a dark background: props get a soft light halo
  };

  static SceneryLayout Load(const std::filesystem::path& assetsDir);
  static SceneryLayout FromJson(const nlohmann::json& document, const std::string& fileName);

  // Spots up high that something else of the level takes (a bubble).
  struct Reserved {
    bool leftHigh = false;
    bool rightHigh = false;
  };

  std::optional<Kind> KindOf(const std::string& emoji) const;
  // The row's props in their places, in row order. Throws SceneDataError
  // naming the row (in `levelsFile`) for an emoji this table lacks.
  std::vector<Placed> Place(const LevelContent::Row& row, const std::string& levelsFile,
                            Reserved reserved) const;
  std::vector<Placed> Place(const LevelContent::Row& row, const std::string& levelsFile) const {
    return Place(row, levelsFile, Reserved{});
  }

  static Ground GroundFor(const Color& background);
  static bool IsDark(const Color& colour);

 private:
  std::string fileName_;
  std::map<std::string, Kind, std::less<>> kinds_;
};

}  // namespace fenomen
