/*
 * Plays the splash scene, index 0, in simulated time and checks which scene follows and what the
 * store holds by then. Saved values are written before Begin(0), and the scene then changes
 * roughly 3.5 seconds in. The saved "Last" level and the "Nickname" steer the destination, and
 * "CameFromSplash" passes a flag to a resumed level.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/LevelScenes.h"
#include "level/SplashSkip.h"

namespace fenomen {
namespace {

using SplashSkipTest = test::LevelScenes;

TEST_F(SplashSkipTest, FirstLaunchGoesToTheIntroAfterThreeAndAHalfSeconds) {
  Begin(0);
  Driver().StepSeconds(3.4);
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 0);
  EXPECT_TRUE(Shown("/Canvas/House"));
  // With 3.4 seconds already run, this puts the change between 3.4 and 3.6 seconds.
  ASSERT_TRUE(StepUntilSceneChanges(0.2));
  EXPECT_EQ(GetEngine().ActiveSceneName(), "BurgerIntro");
  EXPECT_FALSE(Store().HasKey("CameFromSplash"));
}

TEST_F(SplashSkipTest, ALaterLaunchResumesTheLastLevelAndOpensTheHouse) {
  Store().SetInt("Last", 7);
  Begin(0);
  AddHouseAndLeaderboard();
  // Taken before the change, because the Ref turns false once the splash is destroyed.
  const Ref<SplashSkip> skip(Driver().Find("/Launcher")->Get<SplashSkip>());
  ASSERT_TRUE(StepUntilSceneChanges(3.6));
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 7);
  EXPECT_EQ(Store().GetInt("CameFromSplash"), 1) << "written before the level starts";
  EXPECT_FALSE(skip) << "the splash is gone";
  Driver().StepFrames(1);
  EXPECT_EQ(Store().GetInt("CameFromSplash"), 0) << "the level start takes it back";
  EXPECT_TRUE(Driver().Find("/HouseStub/Screen")->ActiveSelf());
}

TEST_F(SplashSkipTest, ACustomSplashStartsAFreshSaveAtItsLevel) {
  Begin(0);
  auto* skip = Driver().Find("/Launcher")->Get<SplashSkip>();
  skip->custom = true;
  skip->customLevel = 9;
  Driver().StepSeconds(3.0);
  EXPECT_EQ(skip->currentLevel, 0);
  Driver().StepSeconds(0.6);
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 9);
  EXPECT_FALSE(Store().HasKey("CameFromSplash"));
}

TEST_F(SplashSkipTest, ASavedLevelThatIsNoSceneStartsAsIfNoneWasSaved) {
  struct Case {
    int last;
    bool storySeen;
    const char* goesTo;
  };
  // Zero is the splash itself, so it counts as no saved level, just like numbers outside the scene
  // list.
  const Case cases[] = {{5000, true, "Level1"},
                        {-3, true, "Level1"},
                        {0, true, "Level1"},
                        {kSceneCount, false, "BurgerIntro"},
                        {0, false, "BurgerIntro"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    // Without this, a nickname from an earlier case would send the last two to Level1.
    Store().DeleteAll();
    Store().SetInt("Last", c.last);
    if (c.storySeen) Store().SetString("Nickname", "Zorana");
    Begin(0);
    ASSERT_TRUE(StepUntilSceneChanges(3.6));
    EXPECT_EQ(GetEngine().ActiveSceneName(), c.goesTo);
    EXPECT_FALSE(Store().HasKey("CameFromSplash"));
    EXPECT_TRUE(Driver().LogContains("the saved level " + std::to_string(c.last) +
                                     " is not a scene of this build"));
  }
}

}  // namespace
}  // namespace fenomen
