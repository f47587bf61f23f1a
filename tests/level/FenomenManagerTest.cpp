/*
 * Drives fixture levels through FenomenManager and checks what an answer or a level start leaves
 * behind: shown objects, animator states, saved keys, the follower count and the scene that comes
 * next. Tests tap a choice or call an operation by name, then step time. Store() holds the saved
 * state and outlasts scene loads, so keys are seeded before a load and results are read after it.
 * Timing matters: an outcome comes within a second of the tap and the advance about five seconds
 * later, so checks on the answered scene must come before that.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "level/FenomenManager.h"
#include "level/LevelChoice.h"
#include "level/LevelScenes.h"
#include "platform/core/Animator.h"
#include "platform/core/Button.h"
#include "platform/core/InputField.h"
#include "platform/core/Log.h"

namespace fenomen {
namespace {

using FenomenManagerTest = test::LevelScenes;

// Every panel holder of the fixture level, by name under /Canvas.
const char* const kHolders[] = {"Restart",
                                "100KPanel",
                                "TrendHolder",
                                "CostumePanel",
                                "Arrow",
                                "ShowerHolder",
                                "ClotheHolder",
                                "SportHolder",
                                "BeautyHolder",
                                "BarberHolder",
                                "FogueHolder",
                                "FinderHolder",
                                "MovieDirector",
                                "ClotheChange",
                                "PhoneHacker",
                                "PizzaHolder",
                                "MystryBoxHolder",
                                "RewardBalloon",
                                "LuletteHolder",
                                "RunoSaniHolder",
                                "CollectionHolder",
                                "CollectionRvFree",
                                "BeggerMan",
                                "SponsorshipHolder",
                                "ParticlesHolder",
                                "Feed"};

// Gives each active panel as holder and child index, so the second child of ShowerHolder reads
// "ShowerHolder#1". It looks only at the names in kHolders, and a holder the scene lacks is
// skipped; a new holder has to be listed there or its panels go unnoticed.
std::set<std::string> ShownPanels(HeadlessDriver& driver) {
  std::set<std::string> shown;
  for (const char* holder : kHolders) {
    ViewObject* h = driver.Find(std::string("/Canvas/") + holder);
    if (h == nullptr) continue;
    for (int i = 0; i < h->ChildCount(); ++i) {
      if (h->Child(i)->ActiveSelf()) shown.insert(std::string(holder) + "#" + std::to_string(i));
    }
  }
  return shown;
}

// Children already marked destroyed are left out, as the parent may still list them. A null parent
// gives an empty list, the same as a parent without children.
std::vector<std::string> ChildNames(ViewObject* parent) {
  std::vector<std::string> names;
  for (int i = 0; parent != nullptr && i < parent->ChildCount(); ++i) {
    if (!parent->Child(i)->IsDestroyed()) names.push_back(parent->Child(i)->Name());
  }
  return names;
}

TEST_F(FenomenManagerTest, RightAnswerGainsFollowersAndAdvances) {
  Begin(5);
  ASSERT_TRUE(Driver().Click("/Canvas/Right").Clicked());
  // The two buttons are shut in different ways: the one not tapped stops being interactable, and
  // the tapped one has its component disabled.
  EXPECT_FALSE(Driver().Find("/Canvas/Left")->Get<Button>()->interactable);
  EXPECT_FALSE(Driver().Find("/Canvas/Right")->Get<Button>()->Enabled());
  EXPECT_EQ(Driver().Click("/Canvas/Left").outcome, ClickOutcome::NotInteractable)
      << "a second choice is refused";

  // The "Right" state's event gives the outcome; Clothes() then plays "Left",
  // whose own event must not add a Fail.
  Driver().StepSeconds(1.0);
  EXPECT_TRUE(Shown("/Canvas/Girl/Clothes"));
  EXPECT_FALSE(Shown("/Canvas/Girl/Idle"));
  EXPECT_TRUE(Shown("/Canvas/Girl/Hearts"));
  EXPECT_TRUE(Shown("/Canvas/Arrow/P0"));
  EXPECT_TRUE(Shown("/Canvas/Feed/P0"));
  EXPECT_FALSE(Shown("/Canvas/Girl/AvatarHappy")) << "early levels show no avatar";
  EXPECT_EQ(Driver().Find("/Canvas/GameUIHolder")->Get<Animator>()->CurrentState(), "GameUI_Close");
  EXPECT_EQ(Driver().Find("/Canvas")->Get<Animator>()->CurrentState(), "Left");
  EXPECT_THAT(ChildNames(Driver().Find("/Canvas/Phone/FeedHolder")),
              testing::ElementsAre("TiktokPanel"));
  EXPECT_THAT(ChildNames(Driver().Find("/Canvas/Stage/FailHolder")), testing::IsEmpty());
  EXPECT_TRUE(Store().HasKey("Level5Answers"));
  EXPECT_FALSE(Store().HasKey("Level5AnswersFalse"));
  EXPECT_EQ(Store().GetInt("Answer"), 1);
  // The multiplier goes from 1.7 after the first right answer to 2.4 after the second. The gain
  // uses the value before the rise, hence 10000 and then 17000, while the size of a step uses the
  // value after it.
  EXPECT_FLOAT_EQ(Store().GetFloat("Multi"), 1.7f);

  // With the second stepped above, this is 4.5 s after the tap, so the scene must still be the
  // same.
  Driver().StepSeconds(3.5);
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 5) << "the advance waits 5 s";
  ASSERT_TRUE(StepUntilSceneChanges(1.0));
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 6);
  EXPECT_EQ(Store().GetInt("LevelNumber"), 1);
  const float first = Store().GetFloat("Follower");
  EXPECT_GE(first, 10000.0f);
  // A step is 1.7 x 50 = 85, which does not divide 10000: 118 steps make 10030, still shown as
  // 10.0K.
  EXPECT_LT(first, 10000.0f + 1.7f * 50.0f) << "it overshoots by less than one step";
  Driver().StepFrames(1);
  EXPECT_EQ(TextAt("/Canvas/FollowerText"), "10.0K");

  // The second right answer gains 17000 in steps of 2.4 x 50.
  ASSERT_TRUE(Driver().Click("/Canvas/Right").Clicked());
  ASSERT_TRUE(StepUntilSceneChanges(6.0));
  // Measured from the stored count, not from 10000, because the first gain ended with an overshoot
  // of its own.
  const float second = Store().GetFloat("Follower") - first;
  EXPECT_GE(second, 17000.0f);
  EXPECT_LT(second, 17000.0f + 2.4f * 50.0f);
  EXPECT_FLOAT_EQ(Store().GetFloat("Multi"), 2.4f);
}

TEST_F(FenomenManagerTest, WhereEachAdvanceGoes) {
  struct Case {
    int index;
    int levelNumberBefore;
    int arrives;
    int levelNumberAfter;
    const char* why;
  };
  const Case cases[] = {
      {2, 1, 59, 1, "scene 2 with LevelNumber 1 goes through NextSceneTutorial"},
      {2, 0, 59, 0, "scene 2 otherwise still goes to TutorialHouse, uncounted"},
      {2, 4, 59, 4, "scene 2 otherwise still goes to TutorialHouse, uncounted"},
      {1, 0, 2, 1, "the first level"},
      {56, 7, 57, 8, "N-4 to the loop scene"},
      {57, 8, 16, 9, "the loop scene back to 16"},
  };
  // Scene 3 only gets the game running; each case then goes to its own scene.
  Begin(3);
  for (const Case& c : cases) {
    // Stored before the scene loads and the answer is given, so that the advance works from this
    // count.
    Store().SetInt("LevelNumber", c.levelNumberBefore);
    Go(c.index);
    ASSERT_TRUE(Driver().Click("/Canvas/Right").Clicked()) << c.why;
    // Six seconds cover the delay of the outcome and the five-second wait after it.
    ASSERT_TRUE(StepUntilSceneChanges(6.0)) << c.why;
    EXPECT_EQ(GetEngine().ActiveSceneIndex(), c.arrives) << c.why;
    EXPECT_EQ(Store().GetInt("LevelNumber"), c.levelNumberAfter) << c.why;
  }
  EXPECT_EQ(Store().GetInt("TutorialLevel1"), 1) << "the right-hand choice in scene 1";

  // The dismiss control advances at once and always counts.
  struct Dismiss {
    int index;
    int arrives;
  };
  // Scene 2 differs from the answered cases above: dismissing it leads to 59 as well, but here the
  // level is counted. From 57 the way leads back to 16 either way.
  for (const Dismiss& d : {Dismiss{2, 59}, Dismiss{57, 16}, Dismiss{9, 10}}) {
    Go(d.index);
    // Read after the scene has started and just before the call, so the difference is due to the
    // dismissal alone.
    const int before = Store().GetInt("LevelNumber");
    ASSERT_TRUE(Op("/FenomenManager", "FenomenManager.NextSceneDissmis"));
    Driver().StepFrames(1);
    EXPECT_EQ(GetEngine().ActiveSceneIndex(), d.arrives) << "from " << d.index;
    EXPECT_EQ(Store().GetInt("LevelNumber"), before + 1) << "from " << d.index;
  }
}

TEST_F(FenomenManagerTest, WrongAnswerLosesEveryFixedStepUntilTheSceneUnloads) {
  Store().SetFloat("Follower", 100000);
  Begin(16);
  ASSERT_TRUE(Driver().Click("/Canvas/Left").Clicked());
  EXPECT_FALSE(Driver().Find("/Canvas/Right")->Get<Button>()->interactable);
  EXPECT_FALSE(Driver().Find("/Canvas/Left")->Get<Button>()->Enabled());
  // Stops as soon as the fail is recorded, so the step count taken next marks the start of the
  // loss.
  ASSERT_TRUE(Driver().StepUntil([&] { return Store().GetInt("Answer") == 2; }, 1.0));
  const auto stepsAtFail = GetEngine().GetTime().fixedStepCount;

  EXPECT_TRUE(Shown("/Canvas/TrendHolder/P0"));
  EXPECT_TRUE(Shown("/Canvas/Arrow/P1"));
  EXPECT_TRUE(Shown("/Canvas/Girl/AvatarSad"));
  EXPECT_TRUE(Shown("/Canvas/Girl/Idle")) << "a plain fail changes no outfit";
  EXPECT_TRUE(Store().HasKey("Level16AnswersFalse"));
  EXPECT_FALSE(Store().HasKey("Multi"));
  // One of three mishaps is shown, so the test accepts any of them but insists on exactly one.
  const auto failAnims = ChildNames(Driver().Find("/Canvas/Stage/FailHolder"));
  ASSERT_EQ(failAnims.size(), 1u);
  EXPECT_THAT(failAnims[0], testing::AnyOf("FailAnim0", "FailAnim1", "FailAnim2"));

  Driver().StepFrames(10);
  // Ten frames are expected to bring ten fixed steps. With the first loss made at once that is 11
  // x 25 = 275, leaving 99725.
  EXPECT_FLOAT_EQ(Store().GetFloat("Follower"), 100000 - 25 * 11) << "25 now, 25 per step";

  ASSERT_TRUE(StepUntilSceneChanges(6.0));
  // Counts the steps actually run up to the change of scene, so the check does not depend on the
  // exact time of the advance. The one added below is the immediate loss: 255 steps would cost 256
  // x 25 = 6400.
  const auto steps = GetEngine().GetTime().fixedStepCount - stepsAtFail;
  const float lost = 100000 - Store().GetFloat("Follower");
  EXPECT_FLOAT_EQ(lost, 25.0f * static_cast<float>(steps + 1));
  EXPECT_GT(steps, 250u) << "about 5.1 s of steps";
  // One more second in the next scene must cost nothing; a loss that went on would show here.
  Driver().StepSeconds(1.0);
  EXPECT_FLOAT_EQ(100000 - Store().GetFloat("Follower"), lost) << "the loss ended with its scene";
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 17);

  // A small count ends at zero.
  Store().SetFloat("Follower", 60);
  // The count goes 60, 35, 10 and then stops at 0 instead of -15. Five frames are more than it
  // needs.
  ASSERT_TRUE(Op("/FenomenManager", "FenomenManager.Fail"));
  Driver().StepFrames(5);
  EXPECT_FLOAT_EQ(Store().GetFloat("Follower"), 0);
}

TEST_F(FenomenManagerTest, WrongOutfitDressesAndLosesWithoutAFlag) {
  Store().SetFloat("Follower", 5000);
  Begin(22);
  // Turns the left choice into an outfit instead of a plain fail. It has to be set after the scene
  // is built and before the tap.
  Driver().Find("/Canvas")->Get<LevelChoice>()->leftOutcome = "Clothes2";
  ASSERT_TRUE(Driver().Click("/Canvas/Left").Clicked());
  Driver().StepSeconds(1.0);
  EXPECT_TRUE(Shown("/Canvas/Girl/Clothes2"));
  EXPECT_FALSE(Shown("/Canvas/Girl/Clothes"));
  EXPECT_FALSE(Shown("/Canvas/Girl/Idle"));
  EXPECT_FALSE(Shown("/Canvas/Girl/Hearts"));
  EXPECT_TRUE(Shown("/Canvas/Arrow/P1"));
  EXPECT_FALSE(Shown("/Canvas/Arrow/P0"));
  EXPECT_TRUE(Shown("/Canvas/Girl/AvatarSad"));
  EXPECT_FALSE(Shown("/Canvas/Girl/AvatarHappy"));
  EXPECT_TRUE(Shown("/Canvas/Feed/P0"));
  EXPECT_THAT(ChildNames(Driver().Find("/Canvas/Phone/FeedHolder")),
              testing::ElementsAre("TiktokPanel"));
  EXPECT_THAT(ChildNames(Driver().Find("/Canvas/Stage/FailHolder")), testing::IsEmpty());
  EXPECT_FALSE(Store().HasKey("Level22Answers"));
  EXPECT_FALSE(Store().HasKey("Level22AnswersFalse")) << "a wrong outfit keeps no flag";
  // The wrong outfit still counts as a wrong answer: 2 is stored, as for a plain fail, against 1
  // for a right one.
  EXPECT_EQ(Store().GetInt("Answer"), 2);
  EXPECT_LT(Store().GetFloat("Follower"), 5000);
  ASSERT_TRUE(StepUntilSceneChanges(6.0));
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 23);
}

TEST_F(FenomenManagerTest, ASparkleFollowsAChoiceOverAnOutfitAlreadyOn) {
  Begin(8);
  ViewObject* sparkle = Driver().Find("/Canvas/ParticlesHolder/P1");
  // Moved off centre so that the slide back to x = 0 can be measured.
  sparkle->localPosition = {300, 0};
  ASSERT_TRUE(Driver().Click("/Canvas/Left").Clicked());
  EXPECT_FALSE(sparkle->ActiveSelf()) << "no outfit on, no sparkle";

  Go(9);
  // The outfit must be on before the tap, since that is what decides whether the sparkle appears.
  Driver().Find("/Canvas/Girl/Clothes")->SetActive(true);
  // Looked up again because Go built a new scene, and the earlier pointer belongs to the old one.
  // The left choice uses P1 and the right one P3.
  sparkle = Driver().Find("/Canvas/ParticlesHolder/P3");
  sparkle->localPosition = {300, 0};
  ASSERT_TRUE(Driver().Click("/Canvas/Right").Clicked());
  EXPECT_TRUE(sparkle->ActiveSelf());
  Driver().StepSeconds(0.5);
  EXPECT_NEAR(sparkle->WorldPosition().x, 0, 1e-3);
}

TEST_F(FenomenManagerTest, PanelChecksShowTheirLevelsPanel) {
  struct Case {
    int index;
    std::set<std::string> shown;
  };
  // Each set is compared whole, so a panel that should have stayed closed fails the case as surely
  // as a missing one. Scenes 4 and 56 expect none at all, while 19, 43 and 50 expect a free item
  // beside their own panel.
  const std::vector<Case> cases = {
      {4, {}},
      {5, {"ShowerHolder#1"}},
      {7, {"ClotheHolder#1"}},
      {9, {"PizzaHolder#0"}},
      {10, {"CollectionRvFree#0"}},
      {11, {"SportHolder#1"}},
      {13, {"BeautyHolder#1"}},
      {14, {"CollectionRvFree#0"}},
      {15, {"BarberHolder#1"}},
      {17, {"RewardBalloon#0"}},
      {19, {"CostumePanel#1", "CollectionRvFree#0"}},
      {20, {"LuletteHolder#0"}},
      {23, {"CostumePanel#2"}},
      {24, {"SponsorshipHolder#0"}},
      {26, {"SponsorshipHolder#1"}},
      {28, {"RewardBalloon#0"}},
      {29, {"CostumePanel#0"}},
      {31, {"RunoSaniHolder#0"}},
      {34, {"CollectionRvFree#0"}},
      {35, {"MystryBoxHolder#0"}},
      {36, {"100KPanel#0"}},
      {37, {"MovieDirector#1"}},
      {40, {"FogueHolder#1"}},
      {41, {"RewardBalloon#0"}},
      {43, {"FinderHolder#1", "CollectionRvFree#0"}},
      {45, {"100KPanel#0"}},
      {47, {"PhoneHacker#1"}},
      {50, {"PhoneHacker#2", "CollectionRvFree#0"}},
      {54, {"RewardBalloon#0"}},
      {55, {"ClotheChange#1"}},
      {56, {}},
  };
  Begin(3);
  for (const Case& c : cases) {
    Go(c.index);
    EXPECT_EQ(ShownPanels(Driver()), c.shown) << "scene " << c.index;
  }

  // Owned costumes and a taken statue close their offers.
  Store().SetInt("Military", 1);
  Store().SetInt("Uniform", 2);
  Store().SetInt("Bunny", 1);
  // Zero is the taken state here, unlike the costume keys above, which close their offers with 1
  // or 2. Without this value scene 35 showed its box in the first table.
  Store().SetInt("GirlStatue", 0);
  // Only the owned gift goes away: scene 19 loses its costume but keeps the free item.
  const std::vector<Case> owned = {{19, {"CollectionRvFree#0"}}, {23, {}}, {29, {}}, {35, {}}};
  for (const Case& c : owned) {
    Go(c.index);
    EXPECT_EQ(ShownPanels(Driver()), c.shown) << "scene " << c.index << " with the gift owned";
  }

  // The two checks a scene calls itself.
  Go(55);
  // Going to scene 55 or 43 opened neither of these panels in the table above, so both checks are
  // called by hand. The beggar appears in both scenes, the collection only in 43.
  ASSERT_TRUE(Op("/FenomenManager", "FenomenManager.BeggerManCheck"));
  ASSERT_TRUE(Op("/FenomenManager", "FenomenManager.CollectionCheck"));
  EXPECT_EQ(ShownPanels(Driver()), (std::set<std::string>{"ClotheChange#1", "BeggerMan#0"}))
      << "55 is no collection level";
  Go(43);
  ASSERT_TRUE(Op("/FenomenManager", "FenomenManager.BeggerManCheck"));
  ASSERT_TRUE(Op("/FenomenManager", "FenomenManager.CollectionCheck"));
  EXPECT_EQ(ShownPanels(Driver()),
            (std::set<std::string>{"FinderHolder#1", "CollectionRvFree#0", "CollectionHolder#0"}));
}

TEST_F(FenomenManagerTest, LevelStartRestoresTheScreenFromTheSavedState) {
  Store().SetString("Nickname", "Mira");
  Store().SetFloat("Follower", 15240);
  Begin(3);
  EXPECT_TRUE(Shown("/Canvas/GameUIHolder/P2")) << "the house entry below 15";
  EXPECT_TRUE(Shown("/Canvas/TestArea1"));
  EXPECT_FALSE(Shown("/Canvas/TestArea2"));
  EXPECT_EQ(TextAt("/Canvas/NicknameText"), "@Mira");
  EXPECT_EQ(TextAt("/Canvas/FollowerText"), "15.2K");
  EXPECT_EQ(TextAt("/Canvas/LevelBadge/LevelNumber"), "Level3");
  EXPECT_EQ(TextAt("/Canvas/SceneLabel"), "3");
  // Two keys keep the scene index. They agree here, but part ways at the loop scene, as the end of
  // this test shows.
  EXPECT_EQ(Store().GetInt("CurrentLevel"), 3);
  EXPECT_EQ(Store().GetInt("Last"), 3);
  EXPECT_EQ(Store().GetInt("collectionAB"), 1);
  EXPECT_EQ(Manager().collectionAB, 1);
  EXPECT_EQ(Manager().sceneIndex, 3);

  Go(2);
  EXPECT_FALSE(Shown("/Canvas/GameUIHolder/P2")) << "no house entry before the story's house";
  // Has to be stored before the load, since the house entry is decided at level start.
  Store().SetInt("HouseActive", 1);
  Go(2);
  EXPECT_TRUE(Shown("/Canvas/GameUIHolder/P2"));
  // The flag is still set, so it is the level, 15, that hides the entry now.
  Go(15);
  EXPECT_FALSE(Shown("/Canvas/GameUIHolder/P2"));

  // The loop scene keeps "Last" and leaves the follower text alone.
  Go(56);
  // Scene 56 comes first so that "Last" holds 56. The loop scene then moves CurrentLevel to 57 and
  // leaves "Last" as it was.
  Go(57);
  EXPECT_EQ(Store().GetInt("Last"), 56);
  EXPECT_EQ(Store().GetInt("CurrentLevel"), 57);
  EXPECT_EQ(TextAt("/Canvas/FollowerText"), "");
}

TEST_F(FenomenManagerTest, LevelNumbersThroughRealSceneLoads) {
  Begin(1);
  std::vector<std::pair<int, std::string>> seen;
  int advances = 0;
  // Two whole loops, then the start of the third: 1, 2, the house tutorial,
  // 3 ... 57, 16 ... 57, 16.
  while (seen.size() < 57 + 42 + 1) {
    // A full pass from 16 to 57 has 42 scenes, so the list ends at 57 + 42 + 1 = 100 entries. The
    // house tutorial, scene 59, shows no level number here and is not listed, but leaving it
    // counts as an advance.
    const int index = GetEngine().ActiveSceneIndex();
    if (index == 59) {
      ASSERT_TRUE(Op("/Tutorial", "TutorialCanvas.OpenHouse"));
    } else {
      seen.emplace_back(index, TextAt("/Canvas/LevelBadge/LevelNumber"));
      ASSERT_TRUE(Op("/FenomenManager", "FenomenManager.NextSceneDissmis"));
    }
    ++advances;
    Driver().StepFrames(2);
  }
  // On the first pass the number shown equals the scene index.
  for (int i = 0; i < 57; ++i) {
    EXPECT_EQ(seen[i], std::make_pair(i + 1, "Level" + std::to_string(i + 1)));
  }
  // Each pass through the loop adds 41 to the index: 16 + 41 = 57 and 17 + 41 = 58, up to 57 + 41
  // = 98. The next pass starts at 16 + 82 = 98, so the number repeats once at each return to 16.
  // The two counters below hold the 2 returns.
  EXPECT_EQ(seen[57], std::make_pair(16, std::string("Level57")));
  EXPECT_EQ(seen[58], std::make_pair(17, std::string("Level58")));
  EXPECT_EQ(seen[98], std::make_pair(57, std::string("Level98")));
  EXPECT_EQ(seen[99], std::make_pair(16, std::string("Level98")));
  EXPECT_EQ(Store().GetInt("IncreaseLevel"), 2);
  EXPECT_EQ(Store().GetInt("LevelLastPassed"), 2);
  // That makes 101: one hundred listed levels and the single visit to the house tutorial.
  EXPECT_EQ(Store().GetInt("LevelNumber"), advances);
}

TEST_F(FenomenManagerTest, LeaderboardAndHouseAtLevelStart) {
  Begin(3);
  // The stubs have to outlast scene loads, because the three pointers taken below are used after
  // every later Go.
  AddHouseAndLeaderboard();
  ViewObject* board = Driver().Find("/LeaderboardStub/Panel");
  ViewObject* houseScreen = Driver().Find("/HouseStub/Screen");
  ViewObject* strip = Driver().Find("/HouseStub/Screen/Strip");

  Go(18);
  EXPECT_TRUE(board->ActiveSelf()) << "first arrival at a main level";
  ASSERT_TRUE(Op("/FenomenManager", "FenomenManager.PanelClose"));
  EXPECT_FALSE(board->ActiveSelf());
  ASSERT_TRUE(Op("/FenomenManager", "FenomenManager.Restart"));
  // A replay loads the same scene index, so only a new manager instance shows that the scene was
  // built again.
  auto* before = FenomenManager::instance.Get();
  Driver().StepSeconds(3.9);
  EXPECT_EQ(FenomenManager::instance.Get(), before) << "the replay waits 4 s";
  ASSERT_TRUE(StepUntilSceneChanges(0.5));
  Driver().StepFrames(1);
  EXPECT_NE(FenomenManager::instance.Get(), before) << "the scene was built again";
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 18);
  EXPECT_FALSE(board->ActiveSelf()) << "a replay shows no leaderboard";

  // Stored before the load, because the leaderboard is decided at level start, and put back to 0
  // afterwards so that it does not affect the levels below.
  Store().SetInt("VideoReward", 1);
  Go(19);
  EXPECT_FALSE(board->ActiveSelf()) << "not after a rewarded restart";
  Store().SetInt("VideoReward", 0);

  Go(12);
  // Opened by hand, so that finding it closed in scene 13 proves that the level start closed it.
  board->SetActive(true);
  Go(13);
  EXPECT_FALSE(board->ActiveSelf()) << "early levels hide it";

  Go(32);
  EXPECT_FALSE(board->ActiveSelf()) << "the hammer level hides it again";
  EXPECT_TRUE(houseScreen->ActiveSelf());
  // The strip slides to its place, so its position is read only after 1.1 s. Scene 32 brings it to
  // 0 and scene 21 to -1025.
  Driver().StepSeconds(1.1);
  EXPECT_NEAR(strip->localPosition.x, 0, 1e-3);

  // The house is still open from scene 32. Without it, scene 36 would show its follower offer, as
  // the table of panels has it.
  Go(36);
  EXPECT_FALSE(board->ActiveSelf()) << "the house is open";
  EXPECT_FALSE(Shown("/Canvas/100KPanel/P0")) << "no follower offer over the house";

  // This scene closes the house and shows its own panel, so the next one has to open the house
  // again.
  Go(20);
  EXPECT_FALSE(houseScreen->ActiveSelf());
  EXPECT_TRUE(Shown("/Canvas/LuletteHolder/P0"));
  Go(21);
  EXPECT_TRUE(houseScreen->ActiveSelf());
  Driver().StepSeconds(1.1);
  EXPECT_NEAR(strip->localPosition.x, -1025, 1e-3);

  // Closed by hand first, or the check below would pass on the screen left open by scene 21. The
  // flag is used up: it reads 0 once the level has started.
  houseScreen->SetActive(false);
  Store().SetInt("CameFromSplash", 1);
  Go(6);
  EXPECT_TRUE(houseScreen->ActiveSelf()) << "a resumed launch opens the house";
  EXPECT_EQ(Store().GetInt("CameFromSplash"), 0);
}

TEST_F(FenomenManagerTest, CustomLevelEntryLoadsOnlyAWholeSceneIndex) {
  struct Case {
    const char* typed;
    int loads;  // -1: nothing
  };
  // 0 and 59 are the ends of the accepted range and 60 lies just past it. 99999999999 is too large
  // for a 32-bit int, and "12abc" must not be read as 12.
  const Case cases[] = {{"12abc", -1}, {"", -1}, {" ", -1}, {"-1", -1}, {"99999999999", -1},
                        {"60", -1},    {"7", 7}, {"0", 0},  {"59", 59}};
  // Both ways in have to follow the same rules, so every case runs against each. They sit on
  // different objects, which is why the target is chosen by the prefix of the operation.
  for (const char* op :
       {"FenomenManager.StartGameCustomLevelPanel", "CustomPanel.CustomLevelButton"}) {
    Begin(4);
    for (const Case& c : cases) {
      // An accepted number has moved the game to another scene, so go back to 4 before the next
      // case. The input field is looked up inside the loop for the same reason.
      if (GetEngine().ActiveSceneIndex() != 4) Go(4);
      Driver().Find("/Canvas/LevelJump")->Get<InputField>()->SetText(c.typed);
      const std::string target =
          std::string(op).starts_with("Custom") ? "/Canvas/LevelJump" : "/FenomenManager";
      ASSERT_TRUE(Op(target, op));
      if (c.loads < 0) {
        EXPECT_FALSE(GetEngine().HasPendingSceneLoad()) << op << " \"" << c.typed << '"';
      } else {
        Driver().StepFrames(1);
        EXPECT_EQ(GetEngine().ActiveSceneIndex(), c.loads) << op << " \"" << c.typed << '"';
      }
    }
    // A bad index has to be refused before the engine is asked to load it; otherwise the engine's
    // message would be in the log.
    EXPECT_FALSE(Driver().LogContains("no scene at index")) << op;
  }
}

TEST_F(FenomenManagerTest, SmallOperations) {
  Store().SetFloat("Follower", 20000);
  Begin(36);
  ASSERT_TRUE(Shown("/Canvas/100KPanel/P0"));
  ASSERT_TRUE(Op("/FenomenManager", "FenomenManager.Get50KFollower"));
  // The gift is 2000 here, whatever the operation's name says, and taking it closes the offer.
  EXPECT_FLOAT_EQ(Store().GetFloat("Follower"), 22000);
  EXPECT_EQ(TextAt("/Canvas/FollowerText"), "22.0K");
  EXPECT_FALSE(Shown("/Canvas/100KPanel/P0"));

  ASSERT_TRUE(Op("/FenomenManager", "FenomenManager.WronTrend"));
  EXPECT_TRUE(Shown("/Canvas/TrendHolder/P0"));
  EXPECT_TRUE(Shown("/Canvas/Restart/P0"));

  // The interstitial after the review prompt is a delayed call by name.
  ASSERT_TRUE(Op("/FenomenManager", "FenomenManager.CallWithDelayShowInter"));
  EXPECT_TRUE(Manager().IsInvoking("ShowInterAfterReview"));
  // The delay is 3 s: the call is still waiting at 2.9 s and gone at 3.1 s.
  Driver().StepSeconds(2.9);
  EXPECT_TRUE(Manager().IsInvoking("ShowInterAfterReview"));
  Driver().StepSeconds(0.2);
  EXPECT_FALSE(Manager().IsInvoking("ShowInterAfterReview"));
  EXPECT_FALSE(Driver().LogContains("ShowInterAfterReview")) << "found in the operation table";

  // Reset goes back to scene 1 only when "Last" names the loop scene, which
  // the loop scene itself never stores.
  struct ResetCase {
    int last;
    bool loads;
  };
  for (const ResetCase& r :
       {ResetCase{kLoopScene, true}, ResetCase{kLoopScene - 1, false}, ResetCase{1, false}}) {
    // Set right before the call, since a level start writes "Last" itself. After the first case
    // the game is in scene 1, and the other two run there.
    Store().SetInt("Last", r.last);
    ASSERT_TRUE(Op("/FenomenManager", "FenomenManager.Reset"));
    EXPECT_EQ(GetEngine().HasPendingSceneLoad(), r.loads) << "Last " << r.last;
    if (r.loads) {
      Driver().StepFrames(1);
      EXPECT_EQ(GetEngine().ActiveSceneIndex(), 1);
    }
  }
  // After 56 and then the loop scene, "Last" still holds 56, so the reset does nothing even though
  // the game stands in the loop scene.
  Go(56);
  Go(kLoopScene);
  ASSERT_TRUE(Op("/FenomenManager", "FenomenManager.Reset"));
  EXPECT_FALSE(GetEngine().HasPendingSceneLoad());
}

TEST_F(FenomenManagerTest, ALevelMissingItsObjectsSkipsThemWithOneWarning) {
  Begin(4);
  // A scene with nothing but the manager, loaded as index 5, so each object it looks for is
  // absent.
  const nlohmann::json bare = {
      {"objects", {{{"name", "FenomenManager"}, {"components", {{{"type", "FenomenManager"}}}}}}}};
  ASSERT_TRUE(GetEngine().LoadSceneDocument(bare, "bare.json", 5));
  Driver().StepFrames(1);
  // Every operation must still run to its end. Several of them need the same objects, which gives
  // repeated warnings a chance to appear.
  for (const char* op : {"Right", "Left", "Clothes", "Clothes2", "Fail", "WronTrend", "PanelClose",
                         "CloseUI", "OpenUI", "Get50KFollower", "BeggerManCheck", "CollectionCheck",
                         "UpdateFollower", "StartGameCustomLevelPanel"}) {
    ASSERT_TRUE(Op("/FenomenManager", std::string("FenomenManager.") + op)) << op;
  }
  std::vector<std::string> warnings;
  for (const std::string& line : Driver().LogLines()) {
    if (line.find("FenomenManager") != std::string::npos) warnings.push_back(line);
  }
  EXPECT_EQ(
      std::count_if(warnings.begin(), warnings.end(),
                    [](const std::string& l) { return l.find("lacks") != std::string::npos; }),
      1);
  // A set drops repeated lines, so equal sizes mean that no warning was logged twice.
  EXPECT_EQ(std::set<std::string>(warnings.begin(), warnings.end()).size(), warnings.size())
      << "each missing object is reported once";
  // The outcomes called above have started the advance, which needs none of the absent objects and
  // goes from 5 to 6.
  ASSERT_TRUE(StepUntilSceneChanges(6.0)) << "the advance still runs";
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), 6);
}

}  // namespace
}  // namespace fenomen
