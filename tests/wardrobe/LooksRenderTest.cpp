#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "level/LevelSceneHook.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "support/TestGame.h"
#include "wardrobe/LookTable.h"

namespace fenomen {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Every look and every face, drawn offscreen on the first level's screen
// where she waits: each shows her and each differs from her everyday look.
class LooksRenderTest : public ::testing::Test {
 protected:
  LooksRenderTest()
      : game_(Options()),
        looks_(LookTable::Load(FENOMEN_ASSETS_DIR)),
        shot_(kWidth, kHeight, FENOMEN_ASSETS_DIR, game_.GetEngine().GetLog()) {}
  static test::TestGameOptions Options() {
    test::TestGameOptions options;
    options.setUpGame = true;
    options.echo = LogLevel::Error;
    return options;
  }

  // Her box on the level screen, in pixels, drawn in `dress`.
  std::vector<Pixel> Draw(const IdleDress& dress) {
    Engine& engine = game_.GetEngine();
    if (engine.SceneCount() == 0) {
      EXPECT_TRUE(engine.LoadSceneList(std::filesystem::path(FENOMEN_ASSETS_DIR) / "scenes.json"));
    }
    InstallLevelSceneHook(engine.Loader(), FENOMEN_ASSETS_DIR, dress);
    EXPECT_TRUE(engine.LoadSceneNow(1));
    // Past the fade the level comes in with, before she blinks.
    game_.Driver().StepSeconds(0.4);
    engine.SetDrawer(&shot_.Renderer());
    game_.Driver().StepFrames(1);
    engine.SetDrawer(nullptr);
    const Letterbox box(kWidth, kHeight);
    const Vec2 from = box.ToPixels({-230, 560});
    const Vec2 to = box.ToPixels({230, -530});
    std::vector<Pixel> pixels;
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y) {
      for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x)
        pixels.push_back(shot_.At(x, y));
    }
    return pixels;
  }

  static int Differing(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      const int d =
          std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b);
      if (d > 40) ++n;
    }
    return n;
  }

  test::TestGame game_;
  LookTable looks_;
  Screenshot shot_;
};

TEST_F(LooksRenderTest, EveryLookAndFaceShowsHerAndDiffersFromHerEverydayLook) {
  ASSERT_TRUE(shot_.Ok()) << shot_.Error();
  const std::vector<Pixel> everyday = Draw(IdleDress{looks_.Everyday().name, "neutral", 0});
  // She is there: much of her box is not the plain background.
  const Pixel background = everyday.front();
  const int drawn = Differing(everyday, std::vector<Pixel>(everyday.size(), background));
  EXPECT_GT(drawn, static_cast<int>(everyday.size() / 5));

  for (const auto& look : looks_.Looks()) {
    if (look.name == looks_.Everyday().name) continue;
    SCOPED_TRACE(look.name);
    EXPECT_GT(Differing(Draw(IdleDress{look.name, "neutral", 0}), everyday), 10000);
  }
  for (const std::string& face : looks_.FaceNames()) {
    if (face == "neutral") continue;
    SCOPED_TRACE(face);
    EXPECT_GT(Differing(Draw(IdleDress{looks_.Everyday().name, face, 0}), everyday), 200);
  }
  // A pose moves her too.
  EXPECT_GT(Differing(Draw(IdleDress{looks_.Everyday().name, "neutral", 1}), everyday), 10000);
}

}  // namespace
}  // namespace fenomen
