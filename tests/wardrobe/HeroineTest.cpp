/*
 * Scenes are built here from JSON that says what a heroine rig wears, and the tests look at the
 * rig that results: its pose names, joint turns, face and garment art. The fixture sends a
 * document through WearPatches, which rewrites it in place, and then to the engine, so the
 * patching has to come first. A look brings a pose prefix, and Heroine plays the animator states
 * that carry it. The last test leaves the engine out and reads the place and reason from the error
 * that bad dressing throws.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Image.h"
#include "platform/core/ViewObject.h"
#include "support/TestGame.h"
#include "wardrobe/Heroine.h"
#include "wardrobe/LookTable.h"
#include "wardrobe/WearPatches.h"

namespace fenomen {
namespace {

using ::testing::HasSubstr;

// The joints a pose turns.
const std::array<const char*, 9> kJoints = {"Body",
                                            "Body/LegL",
                                            "Body/LegR",
                                            "Body/Torso/ArmL",
                                            "Body/Torso/ArmL/Forearm",
                                            "Body/Torso/ArmR",
                                            "Body/Torso/ArmR/Forearm",
                                            "Body/Torso/Head",
                                            "Body/Torso/ArmR/Forearm/Hand"};

class HeroineTest : public ::testing::Test {
 protected:
  HeroineTest() : looks_(LookTable::Load(FENOMEN_ASSETS_DIR)) {}

  // Builds the objects, dressed as their "wear" says.
  void Load(nlohmann::json objects) {
    nlohmann::json document = {{"objects", std::move(objects)}};
    WearPatches::Apply(document, "test.json", looks_);
    ASSERT_TRUE(game_.GetEngine().LoadSceneDocument(document, "test.json"));
    game_.Driver().StepFrames(1);
  }
  ViewObject& Rig(const std::string& name) { return *game_.Driver().Find("/" + name); }
  Animator& RigAnimator(const std::string& name) { return *Rig(name).Get<Animator>(); }
  std::vector<float> Turns(const std::string& name) {
    std::vector<float> turns;
    for (const char* joint : kJoints)
      turns.push_back(Rig(name).Find(joint)->localRotation);
    return turns;
  }

  test::TestGame game_;
  LookTable looks_;
};

// A pose name is the look's prefix plus the number, so "WomanBunny" and 3 give "WomanBunny3". A
// rig dressed from a list of garments has no prefix and keeps "Pose3".
TEST_F(HeroineTest, ALookNamesHerPosesAfterItselfAsTheHousePlaysThem) {
  Load({{{"template", "Heroine"}, {"name", "Bunny"}, {"wear", "Bunny"}},
        {{"template", "Heroine"}, {"name", "Plain"}, {"wear", {{"tee"}, {"jeans"}}}},
        {{"template", "Heroine"},
         {"name", "Posing"},
         {"wear", "Harley"},
         {"set", {{"", {{"Animator", {{"defaultState", "Pose5"}}}}}}}}});

  Rig("Bunny").Get<Heroine>()->Pose(3);
  EXPECT_EQ(RigAnimator("Bunny").CurrentState(), "WomanBunny3");
  // A negative index means the name is absent: the look's name replaces the plain one.
  EXPECT_LT(RigAnimator("Bunny").states.IndexOf("Pose3"), 0);
  Rig("Plain").Get<Heroine>()->Pose(3);
  EXPECT_EQ(RigAnimator("Plain").CurrentState(), "Pose3");
  // A pose chosen to start with follows the look's names.
  EXPECT_EQ(RigAnimator("Posing").CurrentState(), "WomanHarley5");

  // Twelve is one past the last pose, so the call is logged and the rig stays in the Pose3 set
  // above.
  Rig("Plain").Get<Heroine>()->Pose(12);
  EXPECT_EQ(RigAnimator("Plain").CurrentState(), "Pose3");
  EXPECT_TRUE(game_.GetEngine().GetLog().Contains("no pose 12"));
}

// Each pose is a loop of its own shape, and whichever pose came before
// leaves nothing behind.
TEST_F(HeroineTest, TheElevenPosesAreDistinctLoopsThatLeaveNothingBehind) {
  // nlohmann::json reads this "wear" as a list of lists because the inner braces hold one string;
  // if both held two strings, it would become an object.
  Load({{{"template", "Heroine"}, {"name", "Girl"}, {"wear", {{"tee"}, {"jeans"}}}}});
  Heroine& girl = *Rig("Girl").Get<Heroine>();
  std::vector<std::vector<float>> poses;
  for (int n = 1; n <= Heroine::kPoses; ++n) {
    SCOPED_TRACE(n);
    girl.Pose(n);
    const auto& state = RigAnimator("Girl").states.states[static_cast<std::size_t>(
        RigAnimator("Girl").states.IndexOf(girl.PoseState(n)))];
    EXPECT_TRUE(state.loop);
    EXPECT_LE(state.duration, 3.0f);
    // The samples fall 0.3 s and 0.45 s into the pose. The first is kept, so the poses compared
    // below were caught at the same age.
    game_.Driver().StepSeconds(0.3);
    const std::vector<float> early = Turns("Girl");
    game_.Driver().StepSeconds(0.15);
    EXPECT_NE(Turns("Girl"), early) << "a pose keeps moving";
    poses.push_back(early);
  }
  for (std::size_t a = 0; a < poses.size(); ++a) {
    for (std::size_t b = a + 1; b < poses.size(); ++b) {
      // The largest gap over the joints decides, so one joint turned more than 20 apart is enough,
      // however many others agree.
      float apart = 0;
      for (std::size_t j = 0; j < kJoints.size(); ++j)
        apart = std::max(apart, std::abs(poses[a][j] - poses[b][j]));
      EXPECT_GT(apart, 20.0f) << "poses " << a + 1 << " and " << b + 1 << " look alike";
    }
  }

  // Pose 1 after pose 4 is pose 1 as it is from the start.
  girl.Pose(4);
  // Pose 4 first moves the joints away. Pose 1 is then sampled after the same 0.3 s as in the
  // loop, which allows an exact comparison; a joint left where pose 4 put it would fail it.
  game_.Driver().StepSeconds(0.5);
  girl.Pose(1);
  game_.Driver().StepSeconds(0.3);
  EXPECT_EQ(Turns("Girl"), poses[0]);
}

// The rig's dressing arrives through "set" under its path in the outer template. The headwear gets
// a patch from the look and another from the instance, and they merge by field: the instance's
// colour wins while the look's sprite stays.
TEST_F(HeroineTest, ARigInsideAnotherTemplateIsDressedByItsPatchUnderTheInstancesOwn) {
  const std::string headwear = "Card/Look/Body/Torso/Head/Headwear";
  Load({{{"template", "CostumeOffer"},
         {"name", "Offer"},
         {"active", true},
         {"set",
          {{"Card/Look", {{"wear", "Bunny"}, {"face", "happy"}, {"pos", {5, 0}}}},
           {headwear, {{"Image", {{"color", "#123456"}}}}}}}}});
  ViewObject& idle = *Rig("Offer").Find("Card/Look");
  EXPECT_EQ(idle.Get<Heroine>()->posePrefix, "WomanBunny");
  EXPECT_EQ(idle.localPosition.x, 5);
  EXPECT_TRUE(idle.Find("Body/Torso/Head/Faces/Happy")->ActiveSelf());
  EXPECT_FALSE(idle.Find("Body/Torso/Head/Faces/Neutral")->ActiveSelf());
  // The bunny ears, in the colour the instance gives them.
  const Image* ears = Rig("Offer").Find(headwear)->Get<Image>();
  EXPECT_THAT(std::string(ears->sprite), HasSubstr("bunny_ears"));
  EXPECT_EQ(ears->color, (Color{0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1}));
}

TEST_F(HeroineTest, SceneDataThatDressesBadlyNamesThePlace) {
  struct Case {
    std::string what;
    nlohmann::json object;
    std::string place;
    std::string reason;
  };
  // An unknown face is reported at "wear", but a face without "wear" at "face". In a garment list
  // the place goes down to the entry, as in wear[0].
  const std::vector<Case> cases = {
      {"an unknown look",
       {{"template", "Heroine"}, {"name", "A"}, {"wear", "Nobody"}},
       "objects[0].wear",
       "no look \"Nobody\""},
      {"an unknown garment",
       {{"template", "Heroine"}, {"name", "A"}, {"wear", {{"toga"}}}},
       "objects[0].wear[0]",
       "no garment \"toga\""},
      {"a face alone",
       {{"template", "Heroine"}, {"name", "A"}, {"face", "happy"}},
       "objects[0].face",
       "a face goes with \"wear\""},
      {"an unknown look in a patch",
       {{"template", "CostumeOffer"},
        {"name", "A"},
        {"set", {{"Card/Look", {{"wear", "Nobody"}}}}}},
       "objects[0].set[\"Card/Look\"].wear",
       "no look \"Nobody\""},
      {"an unknown face",
       {{"template", "Heroine"}, {"name", "A"}, {"wear", "Bunny"}, {"face", "bored"}},
       "objects[0].wear",
       "no face \"bored\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The braces around c.object make an array of one, hence objects[0] in the places.
    nlohmann::json document = {{"objects", {c.object}}};
    try {
      WearPatches::Apply(document, "scenes/house.json", looks_);
      // Reached when nothing was thrown; ADD_FAILURE does not end the test, so the other cases
      // still run.
      ADD_FAILURE() << "no error";
    } catch (const SceneDataError& e) {
      EXPECT_EQ(e.File(), "scenes/house.json");
      EXPECT_EQ(e.Place(), c.place);
      EXPECT_THAT(e.Reason(), HasSubstr(c.reason));
    }
  }
}

}  // namespace
}  // namespace fenomen
