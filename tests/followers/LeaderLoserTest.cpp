#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "followers/LeaderLoser.h"
#include "followers/LeaderboardScene.h"
#include "platform/core/Image.h"

namespace fenomen {
namespace {

class LeaderLoserTest : public test::LeaderboardScene {
 protected:
  static constexpr const char* kPlayer = "/Leaderboard/Panel/LoserHolder/PlayerRow";
  static constexpr const char* kClimb = "/Leaderboard/Panel/LoserHolder/Climb";

  // A launch with the last answer given, then the leaderboard opens at a
  // level start and the climb (if any) plays out.
  void OpenAfterAnswer(int answer) {
    Store().SetInt("Answer", answer);
    Launch();
    At("/Leaderboard/Panel").SetActive(true);
    Driver().StepSeconds(4.5);
  }
  // The handles of the climbing rows, top to bottom.
  std::vector<std::string> Handles() {
    std::vector<std::string> handles;
    for (int row = 0; row < 7; ++row)
      handles.push_back(TextAt(std::string(kClimb) + "/#" + std::to_string(row) + "/#1"));
    return handles;
  }
  bool PlayerChildShown(int child) {
    return At(std::string(kPlayer) + "/#" + std::to_string(child)).ActiveSelf();
  }
};

TEST_F(LeaderLoserTest, ARightAnswerClimbsAndTheLabelsAgreeWithTheStoredRank) {
  Launch();
  Store().SetFloat("Follower", 54321);
  OpenAfterAnswer(1);

  ASSERT_TRUE(Store().HasKey("StartValue"));
  const int rank = Store().GetInt("StartValue");
  const int climbed = 9000 - rank;
  // One step per frame or per 0.02 s for 3 s: dozens of places, not all.
  EXPECT_GT(climbed, 50);
  EXPECT_LT(climbed, 200);
  EXPECT_EQ(TextAt(std::string(kPlayer) + "/Rank"), "#" + std::to_string(rank + 3));
  EXPECT_EQ(TextAt(std::string(kPlayer) + "/Climbed"), std::to_string(climbed));
  EXPECT_EQ(TextAt(std::string(kPlayer) + "/CountBox/Count"), "54.3K");
  // She rests on row 1 at normal size, with the effects put away.
  EXPECT_EQ(At(kPlayer).WorldPosition(), At(std::string(kClimb) + "/#1").WorldPosition());
  EXPECT_EQ(At(kPlayer).localScale, (Vec2{1, 1}));
  for (int child : {2, 4, 5, 6, 7, 8, 9})
    EXPECT_FALSE(PlayerChildShown(child)) << child;

  // The rows were refilled from the handles, never the last one, and no two
  // rows on screen share a handle or a picture.
  LeaderLoser* panel = LeaderLoser::instance.Get();
  ASSERT_NE(panel, nullptr);
  const std::string last = "@" + panel->names.back();
  const std::vector<std::string> rows = Handles();
  for (const std::string& handle : rows)
    EXPECT_NE(handle, last);
  EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()).size(), rows.size());
  std::set<std::string> pictures;
  for (int row = 0; row < 7; ++row) {
    pictures.insert(std::string(
        At(std::string(kClimb) + "/#" + std::to_string(row) + "/#2").Get<Image>()->sprite));
  }
  EXPECT_EQ(pictures.size(), 7u);

  // While her rank holds, so do her neighbours: a relaunch after a wrong
  // answer shows the same players around her.
  OpenAfterAnswer(2);
  EXPECT_EQ(Store().GetInt("StartValue"), rank);
  EXPECT_EQ(Handles(), rows);

  // The next opening climbs on from there.
  OpenAfterAnswer(1);
  EXPECT_LT(Store().GetInt("StartValue"), rank);
}

TEST_F(LeaderLoserTest, AWrongAnswerOpensTheBoardWithoutAClimb) {
  Launch();
  Store().SetInt("StartValue", 4321);
  OpenAfterAnswer(2);
  EXPECT_EQ(Store().GetInt("StartValue"), 4321);
  EXPECT_EQ(TextAt(std::string(kPlayer) + "/Rank"), "#4324");
  EXPECT_FALSE(PlayerChildShown(8));
  EXPECT_FALSE(PlayerChildShown(9));
}

TEST_F(LeaderLoserTest, TheClimbStopsJustOutsideTheTopTen) {
  Launch();
  Store().SetInt("StartValue", 20);
  OpenAfterAnswer(1);
  EXPECT_EQ(Store().GetInt("StartValue"), LeaderLoser::kLowestStartValue);
  EXPECT_EQ(TextAt(std::string(kPlayer) + "/Rank"), "#11");
}

// The player at a rank: never the list's last entry, and a run of ranks as
// long as the list (less its last) never repeats one.
TEST(LeaderLoserEntries, NeighbouringRanksGetDifferentEntries) {
  for (const std::size_t size : {2u, 9u, 13u, 7u}) {
    for (const int from : {8, 8970, -3}) {
      std::set<std::size_t> seen;
      for (int rank = from; rank < from + static_cast<int>(size) - 1; ++rank) {
        const std::size_t entry = LeaderLoser::EntryForRank(rank, size);
        EXPECT_LT(entry, size - 1) << size << " " << rank;
        seen.insert(entry);
      }
      EXPECT_EQ(seen.size(), size - 1) << size << " from " << from;
    }
  }
  EXPECT_EQ(LeaderLoser::EntryForRank(42, 1), 0u);
  EXPECT_EQ(LeaderLoser::EntryForRank(42, 13), LeaderLoser::EntryForRank(42, 13));
}

// Grown 1.3 times while climbing, her row still fits the panel's card.
TEST_F(LeaderLoserTest, HerRowGrownWhileClimbingFitsTheCard) {
  Launch();
  const ViewObject& row = At(kPlayer);
  const float card = At("/Leaderboard/Panel/Card").size.x;
  EXPECT_LE(row.size.x * 1.3f, card);
  for (const auto& child : row.Children()) {
    const float edge = (std::abs(child->localPosition.x) + child->size.x / 2) * 1.3f;
    EXPECT_LE(edge, 540) << child->Name() << " runs off the screen";
  }
}

TEST_F(LeaderLoserTest, ThePlaceClimbedShowsMidwayThroughTheEndingSteps) {
  Launch();
  Store().SetInt("Answer", 1);
  Launch();
  At("/Leaderboard/Panel").SetActive(true);
  // Running: the climb effects are on and she is scaled up.
  Driver().StepSeconds(1.5);
  EXPECT_TRUE(PlayerChildShown(8));
  EXPECT_TRUE(PlayerChildShown(9));
  EXPECT_GT(At(kPlayer).localScale.x, 1.2f);
  // Just after the 3 s: the count climbed and her star are up.
  ASSERT_TRUE(Driver().StepUntil([&] { return !PlayerChildShown(8); }, 3.0));
  EXPECT_TRUE(PlayerChildShown(2));
  EXPECT_TRUE(PlayerChildShown(7));
}

}  // namespace
}  // namespace fenomen
