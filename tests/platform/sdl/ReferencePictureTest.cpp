// Drawing changes must not change the picture: real scenes drawn offscreen by
// the software renderer are compared pixel for pixel with pictures drawn
// before those changes. When a scene's look changes on purpose, write its new
// reference with the command the failure prints.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/SdlFixture.h"
#include "platform/sdl/SdlSession.h"
#include "support/RunFenomen.h"

namespace fenomen {
namespace {

std::filesystem::path References() {
  return test::SdlFixtures() / "reference";
}

struct Difference {
  std::string error;  // the pictures could not be compared
  int pixels = 0;     // how many differ
  int firstX = -1;
  int firstY = -1;
};

Difference Compare(const std::filesystem::path& a, const std::filesystem::path& b) {
  SdlSession session(0);
  Difference d;
  SDL_Surface* pictures[2] = {nullptr, nullptr};
  const std::filesystem::path files[2] = {a, b};
  for (int i = 0; i < 2; ++i) {
    SDL_Surface* loaded = IMG_Load(files[i].c_str());
    if (loaded == nullptr) {
      d.error = fmt::format("cannot read {}: {}", files[i].string(), IMG_GetError());
    } else {
      pictures[i] = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  if (d.error.empty() && (pictures[0]->w != pictures[1]->w || pictures[0]->h != pictures[1]->h)) {
    d.error = fmt::format("sizes differ: {}x{} and {}x{}", pictures[0]->w, pictures[0]->h,
                          pictures[1]->w, pictures[1]->h);
  }
  if (d.error.empty()) {
    for (int y = 0; y < pictures[0]->h; ++y) {
      const auto* ra = reinterpret_cast<const Uint32*>(
          static_cast<const Uint8*>(pictures[0]->pixels) + y * pictures[0]->pitch);
      const auto* rb = reinterpret_cast<const Uint32*>(
          static_cast<const Uint8*>(pictures[1]->pixels) + y * pictures[1]->pitch);
      for (int x = 0; x < pictures[0]->w; ++x) {
        if (ra[x] == rb[x]) continue;
        if (d.pixels++ == 0) {
          d.firstX = x;
          d.firstY = y;
        }
      }
    }
  }
  for (SDL_Surface* s : pictures)
    SDL_FreeSurface(s);
  return d;
}

TEST(ReferencePictureTest, RealScenesDrawTheSamePixelsAsTheirReferences) {
  const std::string fixtures = test::SdlFixtures().string();
  struct Case {
    const char* reference;
    std::vector<std::string> args;  // after "screenshot"
  };
  // A level of the game as a player sees it in the default window, and the
  // busy fixture (every kind of shape, fill, emoji and label).
  const Case cases[] = {
      {"level4.png", {"--scene", "4", "--at", "1.3", "--size", "540x960"}},
      {"busy.png", {"--assets", fixtures, "--scene", "Busy", "--size", "540x960"}},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    const std::filesystem::path out = dir.Path() / c.reference;
    std::vector<std::string> args = {"screenshot"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--out", out.string()});
    const test::CommandResult r = test::RunFenomen(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const Difference d = Compare(References() / c.reference, out);
    ASSERT_TRUE(d.error.empty()) << d.error;
    std::string command = "fenomen";
    for (const std::string& a : args)
      command += " " + (a == out.string() ? (References() / c.reference).string() : a);
    EXPECT_EQ(d.pixels, 0) << "first difference at (" << d.firstX << ", " << d.firstY
                           << "); a new reference: " << command;
  }
}

}  // namespace
}  // namespace fenomen
