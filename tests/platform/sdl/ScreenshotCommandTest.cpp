/*
 * Runs the screenshot command with real arguments and judges it by exit code, messages and the PNG
 * it writes. Pictures are read back in two ways: a coarse grid of samples tells whether two
 * pictures are alike, and a count of pixels near one colour tells whether a panel or garment is
 * showing. Tests write into a temporary directory of their own, so a file that must not exist
 * after a failed run can be checked by name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <vector>

#include "platform/sdl/SdlFixture.h"
#include "platform/sdl/SdlSession.h"
#include "support/RunFenomen.h"

namespace fenomen {
namespace {

using ::testing::HasSubstr;

using Result = test::CommandResult;

Result Fenomen(std::vector<std::string> args) {
  return test::RunFenomen(std::move(args));
}

// The PNG's pixels on a coarse grid, as 0xRRGGBB.
std::vector<Uint32> Sample(const std::filesystem::path& png, int* width, int* height) {
  // Declared before the surfaces, so the session ends only after both have been freed.
  SdlSession session(0);
  SDL_Surface* loaded = IMG_Load(png.c_str());
  // An unreadable file gives no samples and leaves width and height as they were. Two unreadable
  // files would therefore compare equal, which is why callers that expect equality first assert
  // that one side is not empty.
  if (loaded == nullptr) return {};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  *width = s->w;
  *height = s->h;
  std::vector<Uint32> samples;
  // At 270x480 this takes 25 columns (x 1, 12, ... 265) and 37 rows (y 2, 15, ... 470), 925
  // samples. Details that fall between the grid points go unseen.
  for (int y = 2; y < s->h; y += 13) {
    for (int x = 1; x < s->w; x += 11) {
      // The pitch is in bytes and may exceed the width times four, so the row is found with a byte
      // pointer before pixels are indexed. The mask drops the unused top byte, which would
      // otherwise disturb comparisons with 0xRRGGBB values.
      const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
      samples.push_back(reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFF);
    }
  }
  SDL_FreeSurface(s);
  return samples;
}

// How many of the PNG's pixels are within a few steps of `rgb` (0xRRGGBB).
int CountColour(const std::filesystem::path& png, Uint32 rgb) {
  SdlSession session(0);
  SDL_Surface* loaded = IMG_Load(png.c_str());
  // Minus one rather than zero, so that a check for no pixels of a colour fails on an unreadable
  // file instead of passing.
  if (loaded == nullptr) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  // Channels are compared as signed ints, since an unsigned difference would wrap when the second
  // is larger. With 0x26 (38) as the wanted red, 32 to 44 pass. All three channels must be near
  // for a pixel to count.
  const auto near = [](Uint32 a, Uint32 b, int shift) {
    return std::abs(static_cast<int>((a >> shift) & 0xFF) -
                    static_cast<int>((b >> shift) & 0xFF)) <= 6;
  };
  int count = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 p = row[x] & 0xFFFFFF;
      if (near(p, rgb, 16) && near(p, rgb, 8) && near(p, rgb, 0)) ++count;
    }
  }
  SDL_FreeSurface(s);
  return count;
}

// GoogleTest builds a new fixture for each test, so both directories start anew. They are separate
// because one receives the pictures while the other must stay empty.
class ScreenshotCommandTest : public ::testing::Test {
 protected:
  std::string Out(const char* name) const { return (dir_.Path() / name).string(); }

  test::TempDir dir_;
  test::TempDir home_;
};

TEST_F(ScreenshotCommandTest, WritesAPngOfTheSizeAskedForTheSameEachTime) {
  // The player's save would live here: a screenshot must not touch it.
  test::ScopedEnv xdg("XDG_DATA_HOME", home_.Path().c_str());
  const std::string assets = test::SdlFixtures().string();
  const Result first = Fenomen({"screenshot", "--assets", assets, "--scene", "Widgets", "--at",
                                "0.5", "--size", "270x480", "--out", Out("a.png")});
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_THAT(first.out, HasSubstr("a.png"));
  // The scene is now named by index instead of by name, and the assets option stands before the
  // command. Equal pictures thus also show that both spellings lead to the same scene.
  const Result second = Fenomen({"--assets", assets, "screenshot", "--scene", "0", "--at", "0.5",
                                 "--size", "270x480", "--out", Out("b.png")});
  ASSERT_EQ(second.code, 0) << second.err;

  int w = 0;
  int h = 0;
  const auto a = Sample(Out("a.png"), &w, &h);
  EXPECT_EQ(w, 270);
  EXPECT_EQ(h, 480);
  const auto b = Sample(Out("b.png"), &w, &h);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  // Not a blank picture: the fixture's red square is there.
  EXPECT_NE(std::find(a.begin(), a.end(), 0xFF0000u), a.end());
  EXPECT_TRUE(std::filesystem::is_empty(home_.Path()));
}

TEST_F(ScreenshotCommandTest, TheHouseIsDrawnOverALevelScrolledWhereAsked) {
  const std::string assets = FENOMEN_ASSETS_DIR;
  auto shoot = [&](const char* x, const char* out) {
    const Result r = Fenomen({"screenshot", "--assets", assets, "--scene", "Level5", "--house",
                              "--house-x", x, "--size", "270x480", "--out", Out(out)});
    EXPECT_EQ(r.code, 0) << r.err;
  };
  // The two positions mirror each other around the middle of the strip, so a position that was
  // ignored, or lost its sign, would give equal pictures.
  shoot("2420", "garden.png");
  shoot("-2420", "kitchen.png");
  int w = 0;
  int h = 0;
  const auto garden = Sample(Out("garden.png"), &w, &h);
  const auto kitchen = Sample(Out("kitchen.png"), &w, &h);
  ASSERT_FALSE(garden.empty());
  EXPECT_NE(garden, kitchen);
  // The garden lies under the open sky of the house's backdrop.
  EXPECT_NE(std::find(garden.begin(), garden.end(), 0xBFE6FFu), garden.end());

  // A position without the house itself is refused, and the message must name the option that is
  // lacking. The next run has the house but a position out of range: 2420 was accepted above, 3000
  // is not.
  const Result alone = Fenomen({"screenshot", "--assets", assets, "--scene", "Level5", "--house-x",
                                "0", "--out", Out("x.png")});
  EXPECT_NE(alone.code, 0);
  EXPECT_THAT(alone.err, HasSubstr("--house"));
  const Result far = Fenomen({"screenshot", "--assets", assets, "--scene", "Level5", "--house",
                              "--house-x", "3000", "--out", Out("x.png")});
  EXPECT_NE(far.code, 0);
}

// The same scene in another language is another picture; the save's own
// language is left alone.
TEST_F(ScreenshotCommandTest, ALanguageDrawsTheSceneInIt) {
  const auto shoot = [&](const char* language, const char* out) {
    const Result r = Fenomen({"screenshot", "--scene", "Level3", "--size", "270x480", "--language",
                              language, "--out", Out(out)});
    EXPECT_EQ(r.code, 0) << r.err;
  };
  shoot("en", "en.png");
  shoot("de", "de.png");
  // German is drawn twice so that the difference from English can be put down to the language and
  // not to pictures varying from run to run.
  shoot("de", "de2.png");
  int w = 0;
  int h = 0;
  const auto en = Sample(Out("en.png"), &w, &h);
  const auto de = Sample(Out("de.png"), &w, &h);
  ASSERT_FALSE(en.empty());
  EXPECT_NE(en, de);
  EXPECT_EQ(de, Sample(Out("de2.png"), &w, &h));

  // On a player's own save the picture's language is not kept.
  const std::string save = (dir_.Path() / "save").string();
  const Result own = Fenomen({"screenshot", "--scene", "Level3", "--size", "54x96", "--language",
                              "ru", "--out", Out("own.png"), "--data-dir", save});
  ASSERT_EQ(own.code, 0) << own.err;
  // The dump writes name, type and value separated by tabs. The save must still say English after
  // a run that drew in Russian.
  EXPECT_THAT(Fenomen({"save", "dump", "--data-dir", save}).out,
              HasSubstr("Language\tstring\ten\n"));
}

TEST_F(ScreenshotCommandTest, BadArgumentsFailWithAReason) {
  const std::string assets = test::SdlFixtures().string();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each case spoils one argument and keeps the others valid, so the expected fragment can only
  // come from the check meant. The last but one has a good scene and fails only when the file is
  // written.
  const std::vector<Case> cases = {
      {{"screenshot", "--assets", assets, "--scene", "NoSuchScene", "--out", Out("x.png")},
       "no scene"},
      {{"screenshot", "--assets", assets, "--scene", "99", "--out", Out("x.png")}, "no scene"},
      {{"screenshot", "--assets", assets, "--scene", "0", "--size", "12", "--out", Out("x.png")},
       "WxH"},
      {{"screenshot", "--assets", assets, "--scene", "0", "--at", "-1", "--out", Out("x.png")},
       "--at"},
      {{"screenshot", "--assets", assets, "--scene", "0"}, "--out"},
      {{"screenshot", "--assets", assets, "--scene", "0", "--out", "/no/such/dir/x.png"},
       "cannot write"},
      {{"screenshot", "--scene", "0", "--language", "xx", "--out", Out("x.png")},
       "no language \"xx\""},
  };
  for (const Case& c : cases) {
    const Result r = Fenomen(c.args);
    EXPECT_NE(r.code, 0) << c.message;
    EXPECT_THAT(r.err, HasSubstr(c.message));
  }
  // One look after the loop is enough, because the cases share this output name wherever they name
  // a writable place.
  EXPECT_FALSE(std::filesystem::exists(Out("x.png")));
}

// She is dressed for the picture in the game's own level scene.
TEST_F(ScreenshotCommandTest, ACostumeDressesHerInALevelSceneOnly) {
  const std::vector<std::string> base = {"screenshot", "--size", "270x480"};
  const auto run = [&](std::vector<std::string> extra, const char* out) {
    std::vector<std::string> args = base;
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--out", Out(out)});
    return Fenomen(args);
  };
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The refusals cover a scene that cannot take a costume, then an unknown look, an unknown face
  // and a pose out of range. The unknown look must also be answered with the list of valid ones.
  const std::vector<Case> cases = {
      {{"--scene", "Splash", "--costume", "Bunny"}, "\"Splash\" is not one"},
      {{"--scene", "Level1", "--costume", "Robot"}, "no look \"Robot\" (looks: DefaultWoman"},
      {{"--scene", "Level1", "--costume", "Bunny", "--face", "grumpy"}, "no face \"grumpy\""},
      {{"--scene", "Level1", "--costume", "Bunny", "--pose", "12"}, "--pose"},
  };
  for (const Case& c : cases) {
    const Result r = run(c.args, "bad.png");
    EXPECT_NE(r.code, 0) << c.message;
    EXPECT_THAT(r.err, HasSubstr(c.message));
  }
  EXPECT_FALSE(std::filesystem::exists(Out("bad.png")));

  const Result plain = run({"--scene", "Level1"}, "plain.png");
  ASSERT_EQ(plain.code, 0) << plain.err;
  const Result bunny = run(
      {"--scene", "Level1", "--costume", "Bunny", "--pose", "3", "--face", "happy"}, "bunny.png");
  ASSERT_EQ(bunny.code, 0) << bunny.err;
  int w = 0;
  int h = 0;
  // If neither file could be read, both sides would be empty and equal, so this inequality fails
  // then too.
  EXPECT_NE(Sample(Out("plain.png"), &w, &h), Sample(Out("bunny.png"), &w, &h));
}

// In the house she stands in the look asked for, the strip centred on her;
// the cabinet opens over the house.
TEST_F(ScreenshotCommandTest, TheHouseShowsHerInACostumeAndTheCabinetOverIt) {
  const auto shoot = [&](std::vector<std::string> extra, const char* out) {
    std::vector<std::string> args = {"screenshot", "--scene", "Level5", "--house",
                                     "--size",     "270x480", "--out",  Out(out)};
    args.insert(args.end(), extra.begin(), extra.end());
    const Result r = Fenomen(args);
    EXPECT_EQ(r.code, 0) << r.err;
  };
  shoot({"--costume", "DefaultWoman2"}, "default.png");
  shoot({"--costume", "Bunny"}, "bunny.png");
  shoot({"--costume", "Harley", "--pose", "4"}, "harley.png");
  shoot({"--house-view", "home", "--cabinet"}, "cabinet.png");
  shoot({"--house-view", "home"}, "home.png");
  int w = 0;
  int h = 0;
  const auto plain = Sample(Out("default.png"), &w, &h);
  ASSERT_FALSE(plain.empty());
  EXPECT_NE(Sample(Out("bunny.png"), &w, &h), plain);
  EXPECT_NE(Sample(Out("harley.png"), &w, &h), plain);
  EXPECT_NE(Sample(Out("harley.png"), &w, &h), Sample(Out("bunny.png"), &w, &h));
  // The cabinet's header is the house's pink.
  EXPECT_GT(CountColour(Out("cabinet.png"), 0xFF4F93), CountColour(Out("home.png"), 0xFF4F93));
}

// Level 5 opens the shower panel at its start; its right choice (the left
// card) puts her in a mint blouse, its wrong one is a plain fail.
TEST_F(ScreenshotCommandTest, AnAnswerIsTappedPastThePopUpsAndPicturedAfterIt) {
  const auto run = [&](std::vector<std::string> extra, const char* out) {
    std::vector<std::string> args = {"screenshot", "--scene", "Level5", "--size", "270x480"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--out", Out(out)});
    return Fenomen(args);
  };
  constexpr Uint32 kShowerHeader = 0x26a6d1;
  constexpr Uint32 kBlouse = 0x9be7c4;
  // All four pictures are made before any is counted, and a failed run ends the test at once,
  // since the counts below compare what the separate runs left behind.
  for (const auto& [extra, out] : std::vector<std::pair<std::vector<std::string>, const char*>>{
           {{"--at", "1"}, "open.png"},
           {{"--clear", "--at", "0.5"}, "clear.png"},
           {{"--answer", "right", "--at", "1"}, "right.png"},
           {{"--answer", "wrong", "--at", "1"}, "wrong.png"}}) {
    const Result r = run(extra, out);
    ASSERT_EQ(r.code, 0) << out << ": " << r.err;
  }
  // A 270x480 picture has 129600 pixels, so 1000 is under one percent: enough to rule out stray
  // matches at blended edges. The zero counts are the controls, showing that neither colour
  // belongs to the level itself.
  EXPECT_GT(CountColour(Out("open.png"), kShowerHeader), 1000);
  EXPECT_EQ(CountColour(Out("clear.png"), kShowerHeader), 0);
  EXPECT_GT(CountColour(Out("right.png"), kBlouse), 1000);
  EXPECT_EQ(CountColour(Out("wrong.png"), kBlouse), 0);
  EXPECT_EQ(CountColour(Out("clear.png"), kBlouse), 0);

  // Called directly because the helper above always asks for Level5, and this case needs a scene
  // without a choice.
  const Result splash =
      Fenomen({"screenshot", "--scene", "Splash", "--answer", "right", "--out", Out("splash.png")});
  EXPECT_NE(splash.code, 0);
  EXPECT_THAT(splash.err, HasSubstr("has no choice to tap"));
  const Result maybe = run({"--answer", "maybe"}, "maybe.png");
  EXPECT_NE(maybe.code, 0);
  EXPECT_THAT(maybe.err, HasSubstr("--answer"));
  EXPECT_FALSE(std::filesystem::exists(Out("splash.png")));
  EXPECT_FALSE(std::filesystem::exists(Out("maybe.png")));
}

// A tap opens what the player would open: the settings panel, with its
// purple language button; a path that is not there is an error, no picture.
TEST_F(ScreenshotCommandTest, ATapOpensAPanelBeforeThePicture) {
  constexpr Uint32 kLanguageButton = 0x7e57c2;
  const auto run = [&](std::vector<std::string> extra, const char* out) {
    std::vector<std::string> args = {"screenshot", "--scene", "Level1", "--size", "270x480"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--out", Out(out)});
    return Fenomen(args);
  };
  const Result closed = run({"--clear", "--at", "1"}, "closed.png");
  ASSERT_EQ(closed.code, 0) << closed.err;
  const Result open = run({"--tap", "/Canvas/Settings/Gear", "--at", "1"}, "settings.png");
  ASSERT_EQ(open.code, 0) << open.err;
  // The closed picture proves that the level has no such purple of its own, so the count in the
  // next line can only come from the panel the tap opened.
  EXPECT_EQ(CountColour(Out("closed.png"), kLanguageButton), 0);
  EXPECT_GT(CountColour(Out("settings.png"), kLanguageButton), 500);

  const Result nowhere = run({"--tap", "/Canvas/NoSuchButton"}, "nowhere.png");
  EXPECT_NE(nowhere.code, 0);
  EXPECT_THAT(nowhere.err, HasSubstr("--tap /Canvas/NoSuchButton"));
  EXPECT_FALSE(std::filesystem::exists(Out("nowhere.png")));
}

}  // namespace
}  // namespace fenomen
