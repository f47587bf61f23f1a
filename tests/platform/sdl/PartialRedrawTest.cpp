// A frame drawn again only where it changed must show exactly the pixels of
// the same frame drawn whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/Text.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlFixture.h"
#include "platform/sdl/SdlRenderer.h"

namespace fenomen {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Draws the engine's state whole on its own target, beside the engine's
// drawer, and counts the pixels where the two differ.
class WholeFrame {
 public:
  // `everyFrameWhole`: or drawn only where it changed, as the engine's
  // drawer is, but with every item laid out.
  explicit WholeFrame(Log& log, bool everyFrameWhole = true)
      : shot_(kWidth, kHeight, FENOMEN_ASSETS_DIR, log), whole_(everyFrameWhole) {
    shot_.Renderer().SetPartialRedraw(!whole_);
    shot_.Renderer().SetSkipHidden(false);
  }
  int Differences(Engine& engine, const Screenshot& partial) {
    if (whole_) shot_.Renderer().Invalidate();
    shot_.Renderer().Draw(engine);
    const std::vector<std::uint32_t> a = shot_.Pixels();
    const std::vector<std::uint32_t> b = partial.Pixels();
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
      n += a[i] != b[i] ? 1 : 0;
    return n;
  }
  bool Ok() const { return shot_.Ok(); }
  // Textures its renderer made so far.
  int Made() { return shot_.Renderer().Textures().CreatedCount(); }

 private:
  Screenshot shot_;
  bool whole_;
};

// The fixture scene, drawn by the engine's drawer only where it changed,
// beside a whole redraw.
class PartialRedrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(partial_.Ok() && whole_.Ok());
    ASSERT_TRUE(scene_.Driver().Start(0));
    engine_.SetDrawer(&partial_.Renderer());
  }
  void TearDown() override { engine_.SetDrawer(nullptr); }

  test::SdlScene scene_;
  Engine& engine_ = scene_.GetEngine();
  Screenshot partial_{kWidth, kHeight, test::SdlFixtures(), engine_.GetLog()};
  WholeFrame whole_{engine_.GetLog()};
};

HeadlessOptions RealGame(const test::TempDir& dir) {
  HeadlessOptions options;  // 1/60 s frames, as a device steps
  options.assetsDir = FENOMEN_ASSETS_DIR;
  options.dataDir = dir.Path();
  return options;
}

Registry& WithGameTypes(Registry& registry) {
  RegisterGameTypes(registry);
  return registry;
}

// The real game on a level, drawn the same two ways; the test sets the
// drawer once it has set the level up.
class PartialRedrawLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.GetLog().SetEchoLevel(LogLevel::Error);
    SetUpGame(engine_, false);
    ASSERT_TRUE(partial_.Ok() && whole_.Ok());
    engine_.SetScreenSize({kWidth, kHeight});
    ASSERT_TRUE(driver_.Start(4));
  }
  void TearDown() override { engine_.SetDrawer(nullptr); }

  test::TempDir dir_;
  Registry registry_;
  HeadlessDriver driver_{WithGameTypes(registry_), RealGame(dir_)};
  Engine& engine_ = driver_.GetEngine();
  Screenshot partial_{kWidth, kHeight, FENOMEN_ASSETS_DIR, engine_.GetLog()};
  WholeFrame whole_{engine_.GetLog()};
};

TEST_F(PartialRedrawTest, WidgetsMovingTurningScalingAndFadingMatchAWholeRedrawEveryFrame) {
  // Pieces drawn scaled or turned stay put while others pass over them.
  scene_.Driver().Find("/Canvas/Red")->localRotation = 20;
  scene_.Driver().Find("/Canvas/Party")->localScale = {1.1f, 1.3f};
  ViewObject& apple = *scene_.Driver().Find("/Canvas/Apple");
  ViewObject& label = *scene_.Driver().Find("/Canvas/Label");
  ViewObject& pill = *scene_.Driver().Find("/Canvas/Pill");
  ViewObject& greyed = *scene_.Driver().Find("/Canvas/Greyed");
  ViewObject& hidden = *scene_.Driver().Find("/Canvas/Hidden");
  Image& bar = *scene_.Driver().Find("/Canvas/HalfBar")->Get<Image>();
  Image& quarter = *scene_.Driver().Find("/Canvas/Quarter")->Get<Image>();
  Image& dot = *scene_.Driver().Find("/Canvas/Dot")->Get<Image>();
  for (int frame = 0; frame < 90; ++frame) {
    SCOPED_TRACE(frame);
    const auto f = static_cast<float>(frame);
    // Small moves a fraction of a pixel at a time, as idle motions make.
    apple.localPosition = {-300 + 0.7f * f, 200 + 5 * f};  // across Red
    if (frame > 30) apple.localRotation = 3 * (f - 30);
    label.localScale = {1 + 0.004f * f, 1 + 0.004f * f};
    pill.localPosition.x = -300 - 3 * f;  // into the left edge
    if (frame == 60) greyed.localScale.x = -1;
    hidden.SetActive(frame >= 45 && frame < 70);
    bar.SetFill(0.5f + 0.005f * f);
    quarter.SetFill(0.25f + 0.003f * f);
    if (frame % 10 == 0) dot.color.a = 1 - 0.01f * f;
    dot.GetObject().localPosition.y = -200 - 8 * f;  // across Party
    scene_.Driver().StepFrames(1);
    ASSERT_EQ(whole_.Differences(engine_, partial_), 0);
  }
  EXPECT_GT(partial_.Renderer().PartialFrames(), 30);
}

TEST_F(PartialRedrawTest, APieceDrawnScaledIsDrawnWholeWhenAMovingPieceCrossesIt) {
  // SDL samples a scaled picture differently when part of it is clipped away.
  scene_.Driver().Find("/Canvas/Label")->localScale = {1.37f, 1.37f};
  ViewObject& dot = *scene_.Driver().Find("/Canvas/Dot");
  dot.size = {30, 30};
  for (int frame = 0; frame < 40; ++frame) {
    SCOPED_TRACE(frame);
    dot.localPosition = {-150 + 9.0f * static_cast<float>(frame), 210};
    scene_.Driver().StepFrames(1);
    ASSERT_EQ(whole_.Differences(engine_, partial_), 0);
  }
  EXPECT_GT(partial_.Renderer().PartialFrames(), 30);
}

TEST_F(PartialRedrawTest, APieceMovingUnderAnOpaqueOneIsNotDrawnUntilItComesOut) {
  // The dot comes before the opaque pill in drawing order.
  ViewObject& dot = *scene_.Driver().Find("/Canvas/Dot");
  dot.size = {20, 20};
  dot.localPosition = {-300, -600};  // the pill's centre
  scene_.Driver().StepFrames(1);
  const int drawn = partial_.Renderer().DrawnFrames();
  for (int frame = 0; frame < 60; ++frame) {
    SCOPED_TRACE(frame);
    dot.localPosition.x = -300 + 3.0f * static_cast<float>(frame);
    scene_.Driver().StepFrames(1);
    if (frame < 20) {
      EXPECT_EQ(partial_.Renderer().DrawnFrames(), drawn);  // still under it
    }
    ASSERT_EQ(whole_.Differences(engine_, partial_), 0);
  }
  EXPECT_GT(partial_.Renderer().DrawnFrames(), drawn + 10);  // out in the open
}

TEST_F(PartialRedrawTest, APictureOfTheBottomCallsIsDroppedWhenOneOfThemChangesEvenUnseen) {
  ViewObject& party = *scene_.Driver().Find("/Canvas/Party");  // drawn last
  ViewObject& pill = *scene_.Driver().Find("/Canvas/Pill");    // opaque, drawn after the dot
  ViewObject& dot = *scene_.Driver().Find("/Canvas/Dot");
  Image& red = *scene_.Driver().Find("/Canvas/Red")->Get<Image>();
  dot.size = {20, 20};
  dot.localPosition = {-300, -600};  // the pill's centre
  for (int frame = 0; frame < 120; ++frame) {
    SCOPED_TRACE(frame);
    const auto f = static_cast<float>(frame);
    if (frame < 40) {
      // Only the top pieces move: the calls under them settle into a picture.
      party.localPosition.x = -3 * f;
      pill.localPosition.x = -300 + 2 * f;
    } else if (frame == 40) {
      ASSERT_GT(partial_.Renderer().BackdropCalls(), 0u);
      // A change under the opaque pill, and nothing else: nothing is drawn.
      dot.Get<Image>()->color = {0, 0, 1, 1};
    } else if (frame < 80) {
      pill.localPosition.x = -220 + 20 * (f - 40);  // the blue dot comes out
    } else {
      party.localPosition.x = -3 * f;
      if (frame == 100) red.color = {0, 1, 0, 1};  // a change at the bottom
    }
    scene_.Driver().StepFrames(1);
    ASSERT_EQ(whole_.Differences(engine_, partial_), 0);
  }
  EXPECT_GT(partial_.Renderer().PartialFrames(), 60);
}

TEST_F(PartialRedrawLevelTest, ALevelIdlingAndAnsweredMatchesAWholeRedrawEveryFrame) {
  engine_.SetDrawer(&partial_.Renderer());
  // The idle loop (the bob, the pulsing slots), then an answer (the slots
  // jump and slide away, the gold card pops up).
  for (int frame = 0; frame < 240; ++frame) {
    SCOPED_TRACE(frame);
    if (frame == 150) {
      // The idle loop's areas started from a picture of what lies under it.
      EXPECT_GT(partial_.Renderer().BackdropCalls(), 0u);
      ViewObject* right = engine_.FindWithTag("Right");
      ASSERT_NE(right, nullptr);
      driver_.Click(right->Path());
    }
    driver_.StepFrames(1);
    ASSERT_EQ(whole_.Differences(engine_, partial_), 0);
  }
  EXPECT_GT(partial_.Renderer().PartialFrames(), 60);
}

TEST_F(PartialRedrawLevelTest, ALevelSwayingUnderTheSettingsPanelIsLeftOutAndMakesNoPicturesForIt) {
  // The choice cards' pulse stopped: a pulse's passing size is copied
  // stretched or drawn from its own picture depending on what the texture
  // cache still holds, which differs between two renderers with different
  // histories; the heroine sways on.
  Animator* pulse = driver_.Find("/Canvas")->Get<Animator>();
  ASSERT_NE(pulse, nullptr);
  pulse->SetEnabled(false);
  engine_.SetDrawer(&partial_.Renderer());
  for (int frame = 0; frame < 60; ++frame) {
    driver_.StepFrames(1);
    ASSERT_EQ(whole_.Differences(engine_, partial_), 0);
  }
  EXPECT_EQ(partial_.Renderer().HiddenItems(), 0u) << "the level itself hides nothing";
  ASSERT_TRUE(driver_.Click("/Canvas/Settings/Gear").Clicked());
  int made = 0;
  int madeAll = 0;
  // The panel pops up, then stays while the heroine sways under it: a
  // whole_ loop of her sway and more.
  for (int frame = 0; frame < 300; ++frame) {
    SCOPED_TRACE(frame);
    if (frame == 60) {
      made = partial_.Renderer().Textures().CreatedCount();
      madeAll = whole_.Made();
    }
    driver_.StepFrames(1);
    ASSERT_EQ(whole_.Differences(engine_, partial_), 0);
  }
  EXPECT_GT(partial_.Renderer().HiddenItems(), 10u) << "the heroine's parts";
  made = partial_.Renderer().Textures().CreatedCount() - made;
  madeAll = whole_.Made() - madeAll;
  // Her sway under the panel makes new pictures for one laying her out.
  EXPECT_LT(made + 10, madeAll);
  // Closed, she shows again, as a whole_ redraw draws her.
  ASSERT_TRUE(driver_.Click("/Canvas/Settings/SettingsPanel/Card/Close").Clicked());
  for (int frame = 0; frame < 60; ++frame) {
    SCOPED_TRACE(frame);
    driver_.StepFrames(1);
    ASSERT_EQ(whole_.Differences(engine_, partial_), 0);
  }
  EXPECT_EQ(partial_.Renderer().HiddenItems(), 0u);
}

}  // namespace
}  // namespace fenomen
