/*
 * Plays levels of the real game through a headless driver and judges the answer screen by
 * geometry: which notices are shown, and that no two of them overlap. Answer opens a level and
 * taps one choice, Pieces turns the active widgets into boxes, and ExpectNothingCollides compares
 * those boxes pair by pair. Levels are picked from the content rows, and several can be played in
 * one test on the same running engine. The later tests use the driver directly, to check that a
 * pop-up blocks taps and that the curtain covers each change of level.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level/LevelContent.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Image.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/ViewObject.h"
#include "support/TestGame.h"

namespace fenomen {
namespace {

// A piece of the screen as the player sees it: its box in canvas units.
struct Piece {
  std::string name;
  float left, right, bottom, top;
};

// The box is centred on the world position and takes no account of rotation. The absolute value
// matters for mirrored objects: a width of 200 at scale -0.5 gives a half width of 50, so x = 100
// spans 50 to 150. With the sign kept, left would lie beyond right and the overlap test would go
// wrong.
Piece BoxOf(const ViewObject& o, const std::string& name) {
  const Vec2 at = o.WorldPosition();
  const Vec2 scale = o.WorldScale();
  const float w = o.size.x * std::abs(scale.x) / 2;
  const float h = o.size.y * std::abs(scale.y) / 2;
  return {name, at.x - w, at.x + w, at.y - h, at.y + h};
}

// The comparisons are strict, so boxes that only share an edge do not overlap: 0 to 100 beside 100
// to 200 passes.
bool Overlap(const Piece& a, const Piece& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Shown on screen at all: inside it, and not shrunk away.
bool OnScreen(const Piece& p) {
  // The canvas has its origin at the centre and spans 1080 by 1920 units. A piece that is partly
  // inside counts, such as one from 530 to 700, while one that starts at 540 does not.
  const bool inside = p.right > -540 && p.left < 540 && p.top > -960 && p.bottom < 960;
  return inside && p.right - p.left > 1 && p.top - p.bottom > 1;
}

// The level screens of the real game, played as a player does.
class AnswerScreenTest : public ::testing::Test {
 protected:
  AnswerScreenTest() : game_(Options()) {}
  // Static because it runs while game_, the first member, is being built, before the other members
  // exist.
  static test::TestGameOptions Options() {
    test::TestGameOptions options;
    options.setUpGame = true;
    options.echo = LogLevel::Error;
    return options;
  }
  HeadlessDriver& Driver() { return game_.Driver(); }
  Engine& GetEngine() { return game_.GetEngine(); }
  ViewObject* Find(const std::string& path) { return Driver().Find(path); }
  // An inactive parent hides its children here. A path that finds nothing also reads as not shown,
  // so a false result does not tell hidden from absent.
  bool Shown(const std::string& path) {
    const ViewObject* o = Find(path);
    return o != nullptr && o->ActiveInHierarchy();
  }

  // Opens level `level`, answers it right or wrong and waits `seconds`.
  void Answer(const LevelContent::Row& row, bool right, double seconds) {
    // The driver is started once per fixture, and later levels are loaded into the engine already
    // running. A failed ASSERT in this helper ends only the helper, not the test that called it.
    if (!started_) {
      ASSERT_TRUE(Driver().Start(row.level));
      started_ = true;
    } else {
      ASSERT_TRUE(GetEngine().LoadSceneNow(row.level));
    }
    Driver().StepSeconds(0.5);
    // The tap goes right when both flags agree: a right answer that sits on the right, or a wrong
    // answer when the right one sits on the left.
    const bool tapRight = right == row.rightSideIsRight;
    ASSERT_TRUE(Driver()
                    .Click(tapRight ? "/Canvas/GameUIHolder/ChoiceArea/RightSlot/Right"
                                    : "/Canvas/GameUIHolder/ChoiceArea/LeftSlot/Left")
                    .Clicked());
    Driver().StepSeconds(seconds);
  }

  // Every notice, card, counter and mark on screen.
  std::vector<Piece> Pieces() {
    std::vector<Piece> pieces;
    // Missing or inactive objects are dropped here, so one list serves levels with different
    // widgets and callers need no null checks.
    const auto add = [&](ViewObject* o, const std::string& name) {
      if (o != nullptr && o->ActiveInHierarchy()) pieces.push_back(BoxOf(*o, name));
    };
    const std::string ui = "/Canvas/GameUIHolder/";
    add(Find(ui + "Interface/FollowerPill"), "follower counter");
    add(Find(ui + "Interface/NicknamePill"), "handle");
    add(Find(ui + "TopBar/LevelPill"), "level number");
    add(Find(ui + "TopBar/GoldPill"), "gold counter");
    add(Find(ui + "TopBar/SituationCard"), "situation");
    add(Find(ui + "ChoiceArea/LeftSlot/Left"), "left choice");
    add(Find(ui + "ChoiceArea/RightSlot/Right"), "right choice");
    add(Find("/Canvas/Settings/Gear"), "gear");
    add(Find("/Canvas/FeedArea/Feed/FeedCard"), "feed notice");
    for (const char* avatars : {"AvatarHappy", "AvatarSad"}) {
      // Both avatar sets use the same two fan names, so a failure message names the fan but not
      // its set.
      for (const char* fan : {"FanLeft", "FanRight"})
        add(Find(fmt::format("/Canvas/FeedArea/Avatars/{}/{}", avatars, fan)), fan);
    }
    ViewObject* post = Find("/Canvas/FeedArea/TiktokHolder");
    for (int i = 0; post != nullptr && i < post->ChildCount(); ++i)
      add(post->Child(i)->Find("Card"), "post");
    add(Find("/Canvas/Marks/Arrow/RightMark"), "right mark");
    add(Find("/Canvas/Marks/Arrow/WrongMark"), "wrong mark");
    add(Find("/Canvas/GoldCard/Body"), "gold card");
    add(Find("/Canvas/GoldCard/Body/Golds"), "gold award");
    add(Find("/Canvas/Panels/TrendHolder/TrendPrompt/Card"), "trend notice");
    add(Find("/Canvas/Panels/RewardBalloon/Balloon/Card"), "reward balloon");
    add(Find("/Canvas/Panels/CollectionRvFree/FreeItem/Card"), "free item");
    add(Find("/Canvas/Progress/LevelEnd/Panel/Side/Multiplier/Zones/Back"), "multiplier");
    add(Find("/Canvas/Progress/LevelEnd/Panel/Side/Multiplier/Actions"), "multiplier button");
    // The caption is found by what it holds, a child called TryAgain, so the box covers that part
    // and not the whole mishap. A missing holder ends the loop before it begins.
    ViewObject* fail = Find("/Canvas/Stage/FailHolder");
    for (int i = 0; fail != nullptr && i < fail->ChildCount(); ++i) {
      for (const auto& part : fail->Child(i)->Children()) {
        if (part->Find("TryAgain") != nullptr) add(part.get(), "fail caption");
      }
    }
    return pieces;
  }

  // The pieces on screen overlap nowhere, but for a piece and what it holds
  // (the award on the gold card); no prop shows through the multiplier.
  void ExpectNothingCollides() {
    // Props are compared with the full list first, since the off-screen pieces are erased only
    // afterwards.
    std::vector<Piece> pieces = Pieces();
    if (ViewObject* scenery = Find("/Canvas/Backdrop/Scenery")) {
      for (const auto& spot : scenery->Children()) {
        const ViewObject* art = spot->Find("Art");
        if (art == nullptr || !art->ActiveInHierarchy()) continue;
        const Piece prop = BoxOf(*art, "prop " + spot->Name());
        for (const Piece& p : pieces) {
          // The prefix takes in both the multiplier and its button.
          if (OnScreen(prop) && p.name.starts_with("multiplier")) {
            EXPECT_FALSE(Overlap(prop, p)) << prop.name << " shows through the " << p.name;
          }
        }
      }
    }
    pieces.erase(
        std::remove_if(pieces.begin(), pieces.end(), [](const Piece& p) { return !OnScreen(p); }),
        pieces.end());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // Starting at i + 1 compares each pair once and keeps a piece from being compared with
      // itself.
      for (std::size_t j = i + 1; j < pieces.size(); ++j) {
        // One order is enough, because Pieces adds the gold card before its award and the erase
        // above keeps the order. Reordering those two lines in Pieces would make the allowed pair
        // fail.
        const bool held = pieces[i].name == "gold card" && pieces[j].name == "gold award";
        EXPECT_TRUE(held || !Overlap(pieces[i], pieces[j]))
            << pieces[i].name << " lies on " << pieces[j].name;
      }
    }
  }

  // Finds the first row from level 3 up that has no panel; main asks for levels above 14.
  // FirstRow(false, true) therefore gives a level from 3 to 14 whose wrong choice is an outfit.
  // With no match it reports a failure and still returns the first row, since a reference has to
  // refer to something.
  const LevelContent::Row& FirstRow(bool main, bool wrongIsOutfit) {
    for (const auto& row : content_.Rows()) {
      if (row.level < 3 || row.panel || (row.level > 14) != main) continue;
      if (row.wrongIsOutfit == wrongIsOutfit) return row;
    }
    ADD_FAILURE() << "no such level";
    return content_.Rows().front();
  }

  test::TestGame game_;
  LevelContent content_ = LevelContent::Load(FENOMEN_ASSETS_DIR);
  // Set only by Answer. A test that calls Driver().Start itself must not go on to Answer, which
  // would start the driver a second time.
  bool started_ = false;
};

// A right answer celebrates, a wrong outfit flops, a plain fail shows its
// mishap; from the tap on, nothing lies on anything else.
TEST_F(AnswerScreenTest, RightAndWrongLookApartAndNothingCollides) {
  std::vector<const LevelContent::Row*> rows;
  for (const bool main : {false, true}) {
    for (const bool wrongIsOutfit : {true, false})
      rows.push_back(&FirstRow(main, wrongIsOutfit));
  }
  // With the bubbles a level may show: the free item, the reward balloon.
  for (const auto& row : content_.Rows()) {
    // Four rows are in already. Level 10 is added whatever the count, and a balloon row only while
    // fewer than six are in, so later balloons are shut out. Any total but six stops the test
    // below.
    if (row.level == 10 || (row.panel && row.panel->tag == "RewardBalloon" && rows.size() < 6))
      rows.push_back(&row);
  }
  ASSERT_EQ(rows.size(), 6u);
  for (const LevelContent::Row* each : rows) {
    const LevelContent::Row& row = *each;
    const bool wrongIsOutfit = row.wrongIsOutfit;
    for (const bool right : {true, false}) {
      SCOPED_TRACE(fmt::format("level {} {}", row.level, right ? "right" : "wrong"));
      // Through the change, frame by frame, and once it has settled.
      Answer(row, right, 0);
      // Checking after each frame catches pieces that cross for a moment while one leaves and
      // another arrives, which a check at the end would miss.
      for (int frame = 0; frame < 72; ++frame) {
        Driver().StepFrames(1);
        SCOPED_TRACE(fmt::format("frame {} after the tap", frame + 1));
        ExpectNothingCollides();
      }
      const std::string feed = "/Canvas/FeedArea/Feed/FeedCard/";
      const std::string post = "/Canvas/FeedArea/TiktokHolder/TiktokPanel/";
      // A right answer always puts on an outfit, so three cases remain. Right shows Hit and
      // hearts; a wrong outfit shows Flop and leaves FailHolder empty; a plain fail shows neither
      // Hit nor Flop, but has one child in FailHolder and the trend prompt.
      const bool outfit = right || wrongIsOutfit;
      EXPECT_EQ(Shown(feed + "Hit"), right);
      EXPECT_EQ(Shown(feed + "Flop"), outfit && !right);
      EXPECT_EQ(Shown(post + "Hearts"), right);
      EXPECT_EQ(Shown(post + "Flop"), outfit && !right);
      EXPECT_EQ(Shown("/Canvas/Stage/Hearts"), right);
      EXPECT_EQ(Shown("/Canvas/Marks/Arrow/RightMark"), right);
      EXPECT_EQ(Shown("/Canvas/Marks/Arrow/WrongMark"), !right);
      EXPECT_EQ(Find("/Canvas/Stage/FailHolder")->ChildCount(), outfit ? 0 : 1);
      EXPECT_EQ(Shown("/Canvas/Panels/TrendHolder/TrendPrompt"), !outfit);
      // The gold card reads as a card either way; only a right answer shows
      // its award.
      EXPECT_TRUE(Shown("/Canvas/GoldCard/Body/Counter"));
      EXPECT_EQ(Shown("/Canvas/GoldCard/Body/Golds"), right);
      Driver().StepSeconds(2);
      ExpectNothingCollides();
    }
  }
}

// A pop-up's dim lies over everything of the level, the gear too.
TEST_F(AnswerScreenTest, APopUpCoversTheWholeLevel) {
  const LevelContent::Row* panelled = nullptr;
  for (const auto& row : content_.Rows()) {
    if (row.panel && row.level < 15) {
      panelled = &row;
      break;
    }
  }
  // The pointer stays null if no early level has a panel, so the test must stop here before using
  // it.
  ASSERT_NE(panelled, nullptr);
  ASSERT_TRUE(Driver().Start(panelled->level));
  Driver().StepSeconds(0.5);
  for (const char* path : {"/Canvas/Settings/Gear", "/Canvas/GameUIHolder/ChoiceArea/LeftSlot/Left",
                           "/Canvas/GameUIHolder/ChoiceArea/RightSlot/Right"}) {
    // Asking for Blocked is stricter than asking for a failed click, which a disabled button would
    // satisfy too.
    EXPECT_EQ(Driver().Click(path).outcome, ClickOutcome::Blocked) << path;
  }
}

// A level fades in as it opens and out just before the next one comes.
TEST_F(AnswerScreenTest, LevelsFadeInAndOutAroundTheAnswer) {
  const LevelContent::Row& row = FirstRow(false, true);
  ASSERT_TRUE(Driver().Start(row.level));
  ViewObject* curtain = Find("/Canvas/Curtain");
  ASSERT_NE(curtain, nullptr);
  // Reads the image each time it is called, so every check sees the alpha of the current frame.
  const auto opacity = [&] { return curtain->Get<Image>()->color.a; };
  Driver().StepFrames(1);
  EXPECT_TRUE(curtain->ActiveSelf());
  // The bound of 0.8 leaves room for what the first frame has already faded.
  EXPECT_GT(opacity(), 0.8f);
  Driver().StepSeconds(0.35);
  EXPECT_FALSE(curtain->ActiveSelf()) << "gone once the level is in";

  ASSERT_TRUE(Driver()
                  .Click(row.rightSideIsRight ? "/Canvas/GameUIHolder/ChoiceArea/RightSlot/Right"
                                              : "/Canvas/GameUIHolder/ChoiceArea/LeftSlot/Left")
                  .Clicked());
  // This is about 4.1 s after the outcome, so the curtain must still be away; it closes only in
  // the last part of the wait.
  Driver().StepSeconds(4.5);
  EXPECT_FALSE(curtain->ActiveSelf());
  Driver().StepSeconds(0.9);  // 5 s after the outcome, which came 0.4 s after the tap
  EXPECT_EQ(GetEngine().ActiveSceneIndex(), row.level);
  EXPECT_TRUE(curtain->ActiveSelf());
  EXPECT_GT(opacity(), 0.9f) << "covered as the next scene loads";
  ASSERT_TRUE(Driver().StepUntil([&] { return GetEngine().ActiveSceneIndex() != row.level; }, 1));
}

}  // namespace
}  // namespace fenomen
