/*
 * Checks small follower components by loading them from JSON built in the test, after Launch has
 * started the leaderboard scene. AddLabels wraps the objects in a scene document, the engine
 * creates them, and frames are then stepped one at a time or an operation is called by name. The
 * results are read back from the objects' text and active state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "followers/Follower.h"
#include "followers/LeaderboardScene.h"
#include "platform/core/Engine.h"

namespace fenomen {
namespace {

// The counting labels and the milestone button, next to the real board.
class FollowerLabelsTest : public test::LeaderboardScene {
 protected:
  // Pushing into an explicit array keeps a single object a one-element list, whatever the JSON
  // library would make of nested braces.
  void AddLabels(std::initializer_list<nlohmann::json> list) {
    nlohmann::json objects = nlohmann::json::array();
    for (const nlohmann::json& object : list)
      objects.push_back(object);
    const bool loaded =
        Driver().GetEngine().LoadSceneDocument({{"objects", objects}}, "labels.json");
    ASSERT_TRUE(loaded) << ::testing::PrintToString(Driver().LogLines());
  }
  // The Text sits on the same object as the tested component, whose "." reference points back to
  // that object.
  static nlohmann::json Label(const std::string& name, const nlohmann::json& component) {
    return {{"name", name}, {"components", {{{"type", "Text"}}, component}}};
  }
};

TEST_F(FollowerLabelsTest, CountersStepEachFrameAndStopAtTheirEnds) {
  Launch();
  AddLabels({Label("Up", {{"type", "FollowerUp"}, {"text", "."}, {"num", 99980}}),
             Label("Down", {{"type", "FollowerDown"}, {"text", "."}, {"num", 30}}),
             Label("Count", {{"type", "FollowerCount"}, {"follower", "."}, {"number", 0}})});
  Driver().StepFrames(1);
  // One step each: 99980 + 19, 30 - 13 and 0 + 350.
  EXPECT_EQ(TextAt("/Up"), "99999");
  EXPECT_EQ(TextAt("/Down"), "17");
  EXPECT_EQ(TextAt("/Count"), "350");
  Driver().StepFrames(1);
  EXPECT_EQ(TextAt("/Up"), "1000000");  // 99999 + 19 is not below 100000
  EXPECT_EQ(TextAt("/Down"), "0");      // 4 is not above 12
  EXPECT_EQ(TextAt("/Count"), "700");
  // Further frames must leave the two end values alone.
  Driver().StepFrames(3);
  EXPECT_EQ(TextAt("/Up"), "1000000");
  EXPECT_EQ(TextAt("/Down"), "0");
}

TEST_F(FollowerLabelsTest, TheOfferLabelShowsATenthOfTheLiveCount) {
  Launch();
  Board().follower = 152400;
  AddLabels({Label("Offer", {{"type", "Update50K"}, {"followerText", "."}})});
  Driver().StepFrames(1);
  // 152400 / 10 is 15240, shortened to 15.2K.
  EXPECT_EQ(TextAt("/Offer"), "+15.2K");
}

TEST_F(FollowerLabelsTest, TheMilestoneButtonOpensTheTaggedPanelWhenThereIsOne) {
  Launch();
  AddLabels({{{"name", "Button"}, {"components", {{{"type", "FollowerHolder"}}}}}});
  // No milestone screen here: nothing happens.
  EXPECT_TRUE(Driver().GetEngine().CallOperation(At("/Button"), "OpenMileStonePanel"));

  AddLabels({{{"name", "Button"}, {"components", {{{"type", "FollowerHolder"}}}}},
             {{"name", "Milestones"},
              {"tag", "Mile"},
              {"children", {{{"name", "Panel"}, {"active", false}}}}}});
  // The call also returns true when there is no milestone screen, so the panel turning active is
  // the real proof.
  EXPECT_TRUE(Driver().GetEngine().CallOperation(At("/Button"), "OpenMileStonePanel"));
  EXPECT_TRUE(At("/Milestones/Panel").ActiveSelf());
}

}  // namespace
}  // namespace fenomen
