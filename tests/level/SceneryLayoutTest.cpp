#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level/LevelContent.h"
#include "level/LevelRules.h"
#include "level/SceneryLayout.h"
#include "platform/core/FieldCodec.h"

namespace fenomen {
namespace {

using ::testing::HasSubstr;
using Kind = SceneryLayout::Kind;

const nlohmann::json kKinds = {{"ground", {"🌳", "🛋️", "⛺"}},
                               {"table", {"☕"}},
                               {"wall", {"🪞"}},
                               {"sky", {"☁️", "🎈"}}};

LevelContent::Row RowOf(std::vector<LevelContent::Prop> props) {
  LevelContent::Row row;
  row.place = "levels[6]";
  row.level = 7;
  row.scenery = std::move(props);
  return row;
}

struct Box {
  float left, right, bottom, top;
};
Box BoxOf(const SceneryLayout::Placed& p) {
  return {p.pos.x - p.size / 2, p.pos.x + p.size / 2, p.pos.y - p.size / 2, p.pos.y + p.size / 2};
}
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

TEST(SceneryLayoutTest, EachKindHasItsSpotAndASecondPropOfAKindMovesOver) {
  const SceneryLayout layout = SceneryLayout::FromJson(kKinds, "scenery.json");
  // A tree and a sofa both on the left: the sofa goes to the right.
  auto placed = layout.Place(RowOf({{"🌳", {-300, 100}, 200}, {"🛋️", {-380, -200}, 200}}), "l");
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_LT(placed[0].pos.x, 0);
  EXPECT_GT(placed[1].pos.x, 0);
  for (const auto& p : placed) {
    EXPECT_EQ(p.kind, Kind::Ground);
    EXPECT_FLOAT_EQ(p.bottom, SceneryLayout::kStandY);
    EXPECT_NEAR(p.pos.y - p.size / 2, p.bottom, p.size * 0.1f) << "it stands on the ground";
  }

  // A third thing on the ground stands farther off, smaller and higher up.
  placed = layout.Place(
      RowOf({{"🌳", {-300, 0}, 200}, {"🛋️", {300, 0}, 200}, {"⛺", {-300, 0}, 200}}), "l");
  EXPECT_LT(placed[2].pos.x, 0);
  EXPECT_LT(std::abs(placed[2].pos.x), std::abs(placed[0].pos.x));
  EXPECT_LT(placed[2].size, placed[0].size);
  EXPECT_GT(placed[2].bottom, placed[0].bottom);
  EXPECT_LT(placed[2].scale, 1);

  // A cup stands on its little table, a cloud and a mirror are up high, on
  // the side the row gave them; sizes stay in what a spot holds.
  placed = layout.Place(
      RowOf({{"☕", {300, -300}, 400}, {"☁️", {300, -300}, 190}, {"🪞", {-200, -300}, 20}}),
      "l");
  EXPECT_EQ(placed[0].kind, Kind::Table);
  EXPECT_GT(placed[0].pos.x, 0);
  EXPECT_NEAR(placed[0].pos.y - placed[0].size / 2,
              SceneryLayout::kStandY + SceneryLayout::kTableHeight, placed[0].size * 0.1f);
  EXPECT_LE(placed[0].size, 150);
  EXPECT_EQ(placed[1].kind, Kind::Sky);
  EXPECT_GT(placed[1].pos.x, 0);
  EXPECT_GT(placed[1].pos.y, 200);
  EXPECT_EQ(placed[2].kind, Kind::Wall);
  EXPECT_LT(placed[2].pos.x, 0);
  EXPECT_GE(placed[2].size, 120);
  EXPECT_FALSE(Overlap(BoxOf(placed[0]), BoxOf(placed[1])));
}

TEST(SceneryLayoutTest, AFaultNamesTheFileThePlaceAndTheReason) {
  struct Case {
    nlohmann::json document;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{{"ground", {"🌳"}}, {"roof", {"🏠"}}}, "scenery.json: roof: unknown kind"},
      {{{"ground", {"🌳", "⛺"}}, {"sky", {"🌳"}}}, "sky[0]: 🌳 is listed twice"},
      {{{"ground", "🌳"}}, "ground: wrong value type: expected a list"},
      {{{"ground", {"🌳", 7}}}, "ground[1]: expected an emoji"},
      {nlohmann::json::array(), "top level"},
  };
  for (const Case& c : cases) {
    try {
      SceneryLayout::FromJson(c.document, "scenery.json");
      ADD_FAILURE() << "no fault for " << c.document.dump();
    } catch (const SceneDataError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
  const SceneryLayout layout = SceneryLayout::FromJson(kKinds, "content/scenery.json");
  try {
    layout.Place(RowOf({{"🌳", {0, 0}, 200}, {"🦄", {0, 0}, 200}}), "content/levels.json");
    ADD_FAILURE() << "an emoji the table lacks";
  } catch (const SceneDataError& e) {
    EXPECT_THAT(e.what(), HasSubstr("content/levels.json: levels[6].scenery[1].emoji (level 7)"));
    EXPECT_THAT(e.what(), HasSubstr("🦄 is not in content/scenery.json"));
  }
}

// The real table: every row's props stay on screen, off her, off the
// situation card, the choices and the level's bubbles, and apart from each
// other, but for a farther one standing behind a near one.
TEST(SceneryLayoutTest, EveryLevelsPropsStandClearOfHerAndOfTheCards) {
  const SceneryLayout layout = SceneryLayout::Load(FENOMEN_ASSETS_DIR);
  const LevelContent content = LevelContent::Load(FENOMEN_ASSETS_DIR);
  const Box upperBody{-240, 240, -150, 380};  // arms up when she cheers
  const Box legs{-110, 110, -510, -150};
  const Box situation{-490, 490, 505, 715};
  const Box choices{-510, 510, -855, -545};
  for (const auto& row : content.Rows()) {
    SCOPED_TRACE(fmt::format("level {}", row.level));
    // The level's bubbles take spots up high, as the level scene says.
    SceneryLayout::Reserved bubbles;
    bubbles.leftHigh = IsCollectionLevel(row.level);
    bubbles.rightHigh = row.panel && row.panel->tag == "RewardBalloon";
    const auto placed = layout.Place(row, content.FileName(), bubbles);
    ASSERT_EQ(placed.size(), row.scenery.size());
    const Box leftBubble{-510, -290, 130, 370};
    const Box rightBubble{290, 510, 130, 370};
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const Box b = BoxOf(placed[i]);
      EXPECT_TRUE(b.left >= -540 && b.right <= 540) << placed[i].emoji;
      for (const Box& keepOff : {upperBody, legs, situation, choices})
        EXPECT_FALSE(Overlap(b, keepOff)) << placed[i].emoji;
      EXPECT_FALSE(bubbles.leftHigh && Overlap(b, leftBubble)) << placed[i].emoji;
      EXPECT_FALSE(bubbles.rightHigh && Overlap(b, rightBubble)) << placed[i].emoji;
      for (std::size_t j = i + 1; j < placed.size(); ++j) {
        const bool behind = placed[i].scale != placed[j].scale;
        EXPECT_TRUE(behind || !Overlap(b, BoxOf(placed[j])))
            << placed[i].emoji << " and " << placed[j].emoji;
      }
    }
  }
}

}  // namespace
}  // namespace fenomen
