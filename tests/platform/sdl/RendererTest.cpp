#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Image.h"
#include "platform/core/Text.h"
#include "platform/sdl/FrameDiff.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlFixture.h"
#include "platform/sdl/SdlRenderer.h"

namespace fenomen {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

bool Near(Pixel p, int r, int g, int b, int tolerance) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
         std::abs(p.b - b) <= tolerance;
}

std::string Describe(Pixel p) {
  return fmt::format("({}, {}, {})", p.r, p.g, p.b);
}

class RendererTest : public ::testing::Test {
 protected:
  RendererTest() : shot_(kWidth, kHeight, test::SdlFixtures(), scene_.GetEngine().GetLog()) {}

  // Builds a fixture scene and draws one frame.
  void Show(int index) {
    ASSERT_TRUE(shot_.Ok()) << shot_.Error();
    ASSERT_TRUE(scene_.Driver().Start(index));
    scene_.GetEngine().SetDrawer(&shot_.Renderer());
    scene_.Driver().StepFrames(1);
  }
  void TearDown() override { scene_.GetEngine().SetDrawer(nullptr); }
  void CheckColours();

  // The pixel under a canvas point.
  Pixel At(Vec2 canvas) {
    const Vec2 p = Letterbox(kWidth, kHeight).ToPixels(canvas);
    return shot_.At(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // How many pixels of a canvas box pass `test`.
  template <typename Test>
  int Count(Vec2 centre, Vec2 size, Test test) {
    const Letterbox box(kWidth, kHeight);
    const Vec2 from = box.ToPixels({centre.x - size.x / 2, centre.y + size.y / 2});
    const Vec2 to = box.ToPixels({centre.x + size.x / 2, centre.y - size.y / 2});
    int n = 0;
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y) {
      for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
        if (test(shot_.At(x, y))) ++n;
      }
    }
    return n;
  }
  ViewObject& Object(const char* path) {
    ViewObject* o = scene_.Driver().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  test::SdlScene scene_;
  Screenshot shot_;
};

TEST_F(RendererTest, ShapesFillsAndGreyedButtonsShowTheirColoursAtKnownPoints) {
  // Both ways of drawing: shapes made at their size (the software renderer's)
  // and white shapes scaled and tinted (what a GPU renderer does).
  for (const bool exact : {true, false}) {
    SCOPED_TRACE(exact ? "exact copies" : "scaled and tinted");
    shot_.Renderer().SetExactCopies(exact);
    CheckColours();
  }
}

void RendererTest::CheckColours() {
  Show(0);
  struct Case {
    const char* what;
    Vec2 canvas;
    int r, g, b;
  };
  const Case cases[] = {
      {"rectangle centre", {-300, 600}, 255, 0, 0},
      {"outside the rectangle", {-300, 720}, 255, 255, 255},
      {"horizontal fill 0.5: left half", {100, 600}, 0, 0, 255},
      {"horizontal fill 0.5: right half", {300, 600}, 255, 255, 255},
      {"circle centre", {-300, -200}, 0, 192, 0},
      {"circle box corner stays clear", {-392, -108}, 255, 255, 255},
      {"radial 0.25 from the top: top right", {250, -150}, 255, 128, 0},
      {"radial 0.25: top left stays clear", {150, -150}, 255, 255, 255},
      {"radial 0.25: bottom right stays clear", {250, -250}, 255, 255, 255},
      {"rounded centre", {-300, -600}, 128, 0, 255},
      {"rounded straight edge", {-445, -600}, 128, 0, 255},
      {"rounded corner is cut", {-448, -527}, 255, 255, 255},
      // rgb x 0.5 at alpha 0.6 over white
      {"greyed button", {200, -600}, 178, 102, 102},
      {"inactive object draws nothing", {0, 0}, 255, 255, 255},
  };
  for (const Case& c : cases) {
    const Pixel p = At(c.canvas);
    EXPECT_TRUE(Near(p, c.r, c.g, c.b, 4)) << c.what << ": got " << Describe(p);
  }
}

TEST_F(RendererTest, EmojiAndTextLeaveTheirMarksInTheirBoxes) {
  Show(0);
  const auto reddish = [](Pixel p) { return p.r > 180 && p.g < 120 && p.b < 120; };
  const auto dark = [](Pixel p) { return p.r < 90 && p.g < 90 && p.b < 90; };
  // The apple: many red pixels in its 200 x 200 box (100 x 100 pixels here).
  EXPECT_GT(Count({-300, 200}, {200, 200}, reddish), 2000);
  // The label: dark ink inside its box, none in a same-sized box above it.
  EXPECT_GT(Count({200, 200}, {600, 120}, dark), 300);
  EXPECT_EQ(Count({200, 400}, {600, 120}, dark), 0);
  // Emoji inside a text run come out in colour, not as blank boxes.
  const auto coloured = [](Pixel p) {
    return std::abs(p.r - p.b) > 60 || std::abs(p.g - p.b) > 60;
  };
  EXPECT_GT(Count({0, -850}, {600, 120}, coloured), 300);
}

TEST_F(RendererTest, TheCanvasIsLetterboxedInAWideTarget) {
  Screenshot wide(800, 960, test::SdlFixtures(), scene_.GetEngine().GetLog());
  ASSERT_TRUE(wide.Ok());
  ASSERT_TRUE(scene_.Driver().Start(0));
  scene_.GetEngine().SetDrawer(&wide.Renderer());
  scene_.Driver().StepFrames(1);
  const Letterbox box(800, 960);
  EXPECT_FLOAT_EQ(box.Scale(), 0.5f);
  EXPECT_FLOAT_EQ(box.Left(), 130);
  // Bars on both sides; the red square where the canvas puts it.
  const SDL_Color bar = SdlRenderer::kBarColour;
  for (const int x : {5, 125, 675, 795}) {
    EXPECT_TRUE(Near(wide.At(x, 480), bar.r, bar.g, bar.b, 1)) << "x " << x;
  }
  const Vec2 red = box.ToPixels({-300, 600});
  EXPECT_TRUE(Near(wide.At(static_cast<int>(red.x), static_cast<int>(red.y)), 255, 0, 0, 2));
  // Pixels map back to the canvas point they show.
  const Vec2 back = box.ToCanvas(red);
  EXPECT_NEAR(back.x, -300, 0.01);
  EXPECT_NEAR(back.y, 600, 0.01);
  EXPECT_FALSE(box.OnCanvas({100, 480}));
  EXPECT_TRUE(box.OnCanvas({140, 480}));
  scene_.GetEngine().SetDrawer(nullptr);
}

TEST_F(RendererTest, AnUnchangedPictureIsNeitherRedrawnNorRasterisedAgain) {
  Show(0);
  SdlRenderer& renderer = shot_.Renderer();
  EXPECT_EQ(renderer.DrawnFrames(), 1);
  const int textures = renderer.Textures().CreatedCount();
  const int emoji = renderer.Emoji().RenderCount();

  scene_.Driver().StepFrames(3);  // nothing moves
  EXPECT_EQ(renderer.DrawnFrames(), 1);
  EXPECT_EQ(renderer.SkippedFrames(), 3);

  renderer.Invalidate();  // as when the window is exposed
  scene_.Driver().StepFrames(1);
  EXPECT_EQ(renderer.DrawnFrames(), 2);
  EXPECT_EQ(renderer.Textures().CreatedCount(), textures);
  EXPECT_EQ(renderer.Emoji().RenderCount(), emoji);

  // A colour change redraws at once; the label in its new colour is made at
  // most once, and the old colour is still at hand when it comes back.
  Text& label = *Object("/Canvas/Label").Get<Text>();
  const Color ink = label.color;
  label.color = {1, 0, 0, 1};
  scene_.Driver().StepFrames(1);
  EXPECT_EQ(renderer.DrawnFrames(), 3);
  EXPECT_LE(renderer.Textures().CreatedCount(), textures + 1);
  EXPECT_GT(Count({200, 200}, {600, 120}, [](Pixel p) { return p.r > 200 && p.g < 80; }), 300);
  const int recoloured = renderer.Textures().CreatedCount();
  label.color = ink;
  scene_.Driver().StepFrames(1);
  EXPECT_EQ(renderer.DrawnFrames(), 4);
  EXPECT_EQ(renderer.Textures().CreatedCount(), recoloured);

  // New words are rasterised once, then reused.
  label.SetText("Changed");
  scene_.Driver().StepFrames(2);
  EXPECT_EQ(renderer.DrawnFrames(), 5);
  EXPECT_EQ(renderer.Textures().CreatedCount(), recoloured + 1);

  // A fill that moves redraws; its picture follows.
  Object("/Canvas/HalfBar").Get<Image>()->SetFill(1);
  scene_.Driver().StepFrames(1);
  EXPECT_EQ(renderer.DrawnFrames(), 6);
  EXPECT_TRUE(Near(At({300, 600}), 0, 0, 255, 2));
}

TEST_F(RendererTest, AShapeGrowingThroughNewSizesGetsPicturesOnlyForSizesItHoldsOrComesBackTo) {
  Show(0);
  SdlRenderer& renderer = shot_.Renderer();
  ViewObject& pill = Object("/Canvas/Pill");
  const auto scaleTo = [&](float s) {
    pill.localScale = {s, s};
    scene_.Driver().StepFrames(1);
  };
  // A pop-up: 0.7 to 1.04 in 20 frames, then it holds at 1.
  const int before = renderer.Textures().CreatedCount();
  for (int i = 0; i <= 20; ++i)
    scaleTo(0.7f + 0.017f * static_cast<float>(i));
  scaleTo(1);
  scaleTo(1);
  EXPECT_LE(renderer.Textures().CreatedCount(), before + 3);
  // The shape still fills its box at the size it settled on.
  EXPECT_TRUE(Near(At({-300, -600}), 128, 0, 255, 4));
  // A pulse between the same sizes: from its second round on, each size has
  // its picture and nothing more is made.
  const auto pulse = [&] {
    for (int i = 0; i < 8; ++i)
      scaleTo(1 + 0.01f * static_cast<float>(i));
    for (int i = 8; i > 0; --i)
      scaleTo(1 + 0.01f * static_cast<float>(i));
  };
  pulse();
  const int firstRound = renderer.Textures().CreatedCount();
  pulse();
  const int secondRound = renderer.Textures().CreatedCount();
  EXPECT_GT(secondRound, firstRound);
  pulse();
  EXPECT_EQ(renderer.Textures().CreatedCount(), secondRound);
}

TEST_F(RendererTest, ALargePanelPoppingUpAgainGetsNoPictureForEachSize) {
  Show(0);
  SdlRenderer& renderer = shot_.Renderer();
  ViewObject& card = Object("/Canvas/Pill");
  card.size = {900, 1500};  // 450 x 750 pixels here
  const auto popUp = [&] {
    for (int i = 0; i <= 20; ++i) {
      const float s = 0.7f + 0.017f * static_cast<float>(i);
      card.localScale = {s, s};
      scene_.Driver().StepFrames(1);
    }
    card.localScale = {1, 1};
    scene_.Driver().StepFrames(2);
  };
  popUp();
  const int once = renderer.Textures().CreatedCount();
  popUp();  // the same sizes again, soon after: still no picture for each
  EXPECT_LE(renderer.Textures().CreatedCount(), once + 1);
}

TEST_F(RendererTest, ScaleAppliesToShapesAndText) {
  Show(0);
  // Doubling the rectangle's scale doubles its box on screen.
  EXPECT_TRUE(Near(At({-300, 750}), 255, 255, 255, 2));
  Object("/Canvas/Red").localScale = {2, 2};
  const int before = Count({200, 200}, {600, 120}, [](Pixel p) { return p.r < 90; });
  Object("/Canvas/Label").localScale = {0.5f, 0.5f};
  scene_.Driver().StepFrames(1);
  EXPECT_TRUE(Near(At({-300, 750}), 255, 0, 0, 2));
  const int after = Count({200, 200}, {600, 120}, [](Pixel p) { return p.r < 90; });
  EXPECT_GT(after, 0);
  EXPECT_LT(after, before / 2);
}

// A button pressed in is drawn smaller around its centre; where it stands
// and how big it is do not change.
TEST_F(RendererTest, APressedInObjectIsDrawnSmallerAroundItsCentre) {
  Show(0);
  EXPECT_TRUE(Near(At({-300, 680}), 255, 0, 0, 2));
  ViewObject& red = Object("/Canvas/Red");
  red.drawScale = 0.5f;
  scene_.Driver().StepFrames(1);
  EXPECT_TRUE(Near(At({-300, 680}), 255, 255, 255, 2)) << Describe(At({-300, 680}));
  EXPECT_TRUE(Near(At({-300, 600}), 255, 0, 0, 2));
  EXPECT_EQ(red.localScale, (Vec2{1, 1}));
  red.drawScale = 1;
  scene_.Driver().StepFrames(1);
  EXPECT_TRUE(Near(At({-300, 680}), 255, 0, 0, 2));
}

TEST_F(RendererTest, SvgPicturesAreMadeOnceAtTheirSizeTintedFittedAndTurned) {
  for (const bool exact : {true, false}) {
    SCOPED_TRACE(exact ? "exact copies" : "scaled and tinted");
    shot_.Renderer().SetExactCopies(exact);
    Show(3);
    struct Case {
      const char* what;
      Vec2 canvas;
      int r, g, b;
    };
    const Case cases[] = {
        {"plain picture", {-300, 600}, 255, 0, 0},
        // A 1 x 2 picture in a square box keeps its aspect: half as wide.
        {"tinted white half", {300, 650}, 0, 255, 0},
        {"tinted grey half", {300, 550}, 0, 128, 0},
        {"beside the fitted picture", {385, 600}, 255, 255, 255},
        {"turned picture centre", {-300, 100}, 255, 0, 0},
        {"turned: a tip beyond the unturned box", {-300, 230}, 255, 0, 0},
        {"turned: the unturned box corner is clear", {-392, 192}, 255, 255, 255},
    };
    for (const Case& c : cases) {
      const Pixel p = At(c.canvas);
      EXPECT_TRUE(Near(p, c.r, c.g, c.b, 6)) << c.what << ": got " << Describe(p);
    }
  }
  // Each picture is rasterised once per size and tint, however often drawn.
  SdlRenderer& renderer = shot_.Renderer();
  const int made = renderer.Svg().RasterCount();
  renderer.Invalidate();
  scene_.Driver().StepFrames(2);
  EXPECT_EQ(renderer.Svg().RasterCount(), made);
  Object("/Canvas/Red").localScale = {1.5f, 1.5f};
  scene_.Driver().StepFrames(2);
  EXPECT_EQ(renderer.Svg().RasterCount(), made + 1);
  EXPECT_TRUE(Near(At({-300 + 140, 600}), 255, 0, 0, 6));
}

TEST_F(RendererTest, ATurnedPictureKeptForCopiesDrawsWhatTurningItAtEveryCopyDraws) {
  Show(3);
  SdlRenderer& renderer = shot_.Renderer();
  Object("/Canvas/Red").localRotation = 17;
  Object("/Canvas/Tinted").localRotation = -8;
  renderer.Invalidate();
  scene_.Driver().StepFrames(1);
  const std::vector<std::uint32_t> kept = shot_.Pixels();
  renderer.SetTurnedCopies(false);
  renderer.Invalidate();
  scene_.Driver().StepFrames(1);
  const std::vector<std::uint32_t> turned = shot_.Pixels();
  ASSERT_EQ(kept.size(), turned.size());
  int differ = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i] != turned[i]) ++differ;
  }
  EXPECT_EQ(differ, 0);
}

// The last drawing call that reaches a pixel of the target.
const DrawOp* LastAt(const DrawOps& ops, int x, int y) {
  const SDL_Point p{x, y};
  const DrawOp* found = nullptr;
  for (const DrawOp& op : ops.Ops()) {
    if (SDL_PointInRect(&p, &op.bounds) == SDL_TRUE) found = &op;
  }
  return found;
}

TEST_F(RendererTest, AVectorPartTurnedByAHairIsDrawnStraightAndSwayingThroughSizesKeepsItsLook) {
  Show(3);
  SdlRenderer& renderer = shot_.Renderer();
  ViewObject& red = Object("/Canvas/Red");  // 100 x 100 pixels about (120, 180)
  red.localRotation = 0.2f;                 // its corners move a quarter of a pixel
  scene_.Driver().StepFrames(1);
  const DrawOp* op = LastAt(renderer.Drawn(), 120, 180);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->kind, DrawOpKind::Copy);
  EXPECT_EQ(op->dst.w, 100);

  // A sway: a pixel bigger (a new picture) and turned by a few degrees.
  const DrawOps before = renderer.Drawn();
  const std::uint64_t picture = op->picture;
  red.localScale = {1.01f, 1.01f};
  red.localRotation = 3;
  scene_.Driver().StepFrames(1);
  op = LastAt(renderer.Drawn(), 120, 180);
  ASSERT_NE(op, nullptr);
  EXPECT_NE(op->picture, picture);
  // Turned once and kept: copied 1:1 over the box it turned into, 101 x
  // (cos 3° + sin 3°) = 106 pixels wide, less the clear tips of its corners.
  EXPECT_EQ(op->kind, DrawOpKind::Copy);
  EXPECT_EQ(op->src.w, op->dst.w);
  EXPECT_GE(op->dst.w, 104);
  FrameDiff diff;
  diff.Compare(before, renderer.Drawn());
  EXPECT_FALSE(diff.Reshaped());
  const int made = renderer.Textures().CreatedCount();
  renderer.Invalidate();
  scene_.Driver().StepFrames(1);
  EXPECT_EQ(renderer.Textures().CreatedCount(), made);
  // Another tint is another look.
  red.Get<Image>()->color = {0, 0, 1, 1};
  const DrawOps turned = renderer.Drawn();
  scene_.Driver().StepFrames(1);
  diff.Compare(turned, renderer.Drawn());
  EXPECT_TRUE(diff.Reshaped());
}

TEST_F(RendererTest, AMissingOrBrokenSvgIsLoggedOnceAndDrawsNothing) {
  Show(3);
  Object("/Canvas/Broken").localScale = {1.2f, 1.2f};  // another size: not tried again
  scene_.Driver().StepFrames(3);
  const auto lines = scene_.GetEngine().GetLog().Lines();
  const auto count = [&lines](std::string_view fragment) {
    return std::count_if(lines.begin(), lines.end(), [fragment](const std::string& line) {
      return line.find(fragment) != std::string::npos;
    });
  };
  EXPECT_EQ(count("svg: cannot read art/none.svg"), 1);
  EXPECT_EQ(count("svg: cannot draw art/broken.svg"), 1);
  EXPECT_EQ(count("svg: cannot draw art/sizeless.svg"), 1);
  EXPECT_TRUE(Near(At({300, 100}), 255, 255, 255, 2));
  EXPECT_TRUE(Near(At({-300, -400}), 255, 255, 255, 2));
  EXPECT_TRUE(Near(At({300, -400}), 255, 255, 255, 2));
  // The rest of the scene still draws.
  EXPECT_TRUE(Near(At({-300, 600}), 255, 0, 0, 6));
}

}  // namespace
}  // namespace fenomen
