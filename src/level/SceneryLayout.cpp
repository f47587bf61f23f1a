#include "level/SceneryLayout.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "platform/core/FieldCodec.h"
#include "platform/core/ScenePatch.h"
#include "platform/core/Utf8.h"

namespace fenomen {

namespace {

struct KindName {
  const char* name;
  SceneryLayout::Kind kind;
};
constexpr KindName kKinds[] = {{"ground", SceneryLayout::Kind::Ground},
                               {"table", SceneryLayout::Kind::Table},
                               {"wall", SceneryLayout::Kind::Wall},
                               {"sky", SceneryLayout::Kind::Sky}};

// The spots of one side, as x (for the right side; the left mirrors it) and
// either the line it stands on or its height.
constexpr float kNearX = 370;
constexpr float kFarX = 210;     // a second prop on the ground, behind the first
constexpr float kFarLift = 62;   // ... standing nearer the horizon
constexpr float kHighY = 250;    // up high: clear of the title card and of her head
constexpr float kLowHighY = 20;  // a second prop up high, beside her waist
// Sizes a spot holds.
constexpr float kMinSize = 120;
constexpr float kMaxGround = 230;
constexpr float kMaxTable = 150;
constexpr float kMaxHigh = 200;
// An emoji picture leaves a little room under its art.
constexpr float kArtFoot = 0.05f;

bool Low(SceneryLayout::Kind kind) {
  return kind == SceneryLayout::Kind::Ground || kind == SceneryLayout::Kind::Table;
}

Color Mix(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), 1};
}

}  // namespace

SceneryLayout SceneryLayout::Load(const std::filesystem::path& assetsDir) {
  const std::string file(kFile);
  return FromJson(ReadSceneData(assetsDir / kFile, file), file);
}

SceneryLayout SceneryLayout::FromJson(const nlohmann::json& document, const std::string& fileName) {
  if (!document.is_object()) {
    throw SceneDataError(fileName, "top level",
                         "expected {\"ground\": [...], \"table\": [...], \"wall\": [...], "
                         "\"sky\": [...]}");
  }
  SceneryLayout layout;
  layout.fileName_ = fileName;
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (it.key() == "_") continue;
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [&](const KindName& k) { return it.key() == k.name; });
    if (kind == std::end(kKinds)) {
      throw SceneDataError(fileName, it.key(),
                           "unknown kind (expected ground, table, wall or sky)");
    }
    if (!it->is_array()) {
      throw SceneDataError(
          fileName, it.key(),
          fmt::format("wrong value type: expected a list of emoji, got {}", JsonTypeName(*it)));
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
      const nlohmann::json& emoji = (*it)[i];
      const std::string place = fmt::format("{}[{}]", it.key(), i);
      if (!emoji.is_string() || emoji.get_ref<const std::string&>().empty() ||
          !utf8::IsValid(emoji.get_ref<const std::string&>())) {
        throw SceneDataError(fileName, place,
                             fmt::format("expected an emoji, got {}", emoji.dump()));
      }
      if (!layout.kinds_.emplace(emoji.get<std::string>(), kind->kind).second) {
        throw SceneDataError(fileName, place,
                             fmt::format("{} is listed twice", emoji.get<std::string>()));
      }
    }
  }
  return layout;
}

std::optional<SceneryLayout::Kind> SceneryLayout::KindOf(const std::string& emoji) const {
  const auto it = kinds_.find(emoji);
  if (it == kinds_.end()) return std::nullopt;
  return it->second;
}

std::vector<SceneryLayout::Placed> SceneryLayout::Place(const LevelContent::Row& row,
                                                        const std::string& levelsFile,
                                                        Reserved reserved) const {
  // taken[side][high][second]
  std::array<std::array<std::array<bool, 2>, 2>, 2> taken{};
  taken[0][1][0] = reserved.leftHigh;
  taken[1][1][0] = reserved.rightHigh;
  std::vector<Placed> placed;
  for (std::size_t i = 0; i < row.scenery.size(); ++i) {
    const LevelContent::Prop& prop = row.scenery[i];
    const std::optional<Kind> kind = KindOf(prop.emoji);
    if (!kind) {
      throw SceneDataError(levelsFile,
                           fmt::format("{}.scenery[{}].emoji (level {})", row.place, i, row.level),
                           fmt::format("{} is not in {}: say where it belongs (ground, table, "
                                       "wall or sky)",
                                       prop.emoji, fileName_));
    }
    const int high = Low(*kind) ? 0 : 1;
    const int own = prop.pos.x < 0 ? 0 : 1;
    int side = own;
    int second = 0;
    // Its own side first, then the other; a farther spot only when both
    // near ones are taken.
    const std::array<std::pair<int, int>, 4> tries = {std::pair{own, 0}, std::pair{1 - own, 0},
                                                      std::pair{own, 1}, std::pair{1 - own, 1}};
    bool found = false;
    for (const auto& [s, far] : tries) {
      if (!taken[s][high][far]) {
        side = s;
        second = far;
        found = true;
        break;
      }
    }
    // No row has more props of one height than spots left for them (a test
    // checks every row); one more would share its own side's near spot.
    if (found) taken[side][high][second] = true;
    const float sign = side == 0 ? -1.0f : 1.0f;

    Placed p;
    p.emoji = prop.emoji;
    p.kind = *kind;
    const float most = *kind == Kind::Ground  ? kMaxGround
                       : *kind == Kind::Table ? kMaxTable
                                              : kMaxHigh;
    p.scale = second != 0 && high == 0 ? kFarScale : 1.0f;
    p.size = std::clamp(prop.size, kMinSize, most) * p.scale;
    if (high == 0) {
      p.bottom = kStandY + (second != 0 ? kFarLift : 0);
      const float top = p.bottom + (*kind == Kind::Table ? kTableHeight * p.scale : 0);
      p.pos = {sign * (second != 0 ? kFarX : kNearX), top + p.size / 2 - p.size * kArtFoot};
    } else {
      p.pos = {sign * kNearX, second != 0 ? kLowHighY : kHighY};
    }
    placed.push_back(std::move(p));
  }
  return placed;
}

bool SceneryLayout::IsDark(const Color& c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b < 0.35f;
}

SceneryLayout::Ground SceneryLayout::GroundFor(const Color& background) {
  Ground g;
  g.dark = IsDark(background);
  const Color black{0, 0, 0, 1};
  const Color white{1, 1, 1, 1};
  // Light rooms get a darker floor, dark ones a lighter floor; the near band
  // is the deeper of the two.
  g.far = g.dark ? Mix(background, white, 0.10f) : Mix(background, black, 0.06f);
  g.near = g.dark ? Mix(background, white, 0.16f) : Mix(background, black, 0.12f);
  g.horizon = Mix(background, white, g.dark ? 0.30f : 0.55f);
  return g;
}

}  // namespace fenomen
