/*
 * Checks PictureExtent::Of on tiny surfaces: content must bound the pixels with any alpha, and
 * core must be the largest fully opaque rectangle. Drawn builds surfaces from rows of characters,
 * and Same and Show compare and print the rectangles. The tests own their surfaces and free them
 * as soon as Of returns.
 */
#include "platform/sdl/PictureExtent.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

namespace fenomen {
namespace {

bool Same(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

std::string Show(const SDL_Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
         std::to_string(r.h);
}

// A picture drawn as rows of characters: '.' clear, '+' half seen, '#' opaque.
SDL_Surface* Drawn(const std::vector<std::string>& rows) {
  // The first row sets the width, so there must be one, and the others must be as long. The caller
  // frees the surface.
  const int w = static_cast<int>(rows.front().size());
  const int h = static_cast<int>(rows.size());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    // Pitch counts bytes, so the row's start is found before the cast to pixels.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      const char c = rows[y][x];
      const Uint32 alpha = c == '#' ? 255 : c == '+' ? 128 : 0;
      row[x] = (alpha << 24) | 0x00ff8040u;
    }
  }
  return s;
}

TEST(PictureExtentTest, ContentHoldsEveryPixelSeenAndTheCoreIsTheLargestOpaqueRectangle) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    SDL_Rect content;
    SDL_Rect core;
  };
  // Cores go by area: the ring's top is 5 x 2 = 10 against 2 x 4 = 8 down a side, the L's foot 12
  // against 10, and the disc's middle 2 x 3 = 6 against 4 x 1 = 4.
  const Case cases[] = {
      {"all clear", {"....", "....", "...."}, {}, {}},
      {"all opaque", {"###", "###"}, {0, 0, 3, 2}, {0, 0, 3, 2}},
      {"only half seen", {"....", ".++.", "...."}, {1, 1, 2, 1}, {}},
      {"margins and a faint pixel far out",
       {"..........", "........+.", "..........", "..####....", "..####....", ".........."},
       {2, 1, 7, 4},
       {2, 3, 4, 2}},
      {"a ring: the core stays off its hole",
       {"#####", "#####", "##.##", "#####"},
       {0, 0, 5, 4},
       {0, 0, 5, 2}},
      {"an L: the wider of its bars",
       {"##....", "##....", "##....", "######", "######"},
       {0, 0, 6, 5},
       {0, 3, 6, 2}},
      {"a disc's soft edge is content, not core",
       {".+##+.", "+####+", ".+##+."},
       {0, 0, 6, 3},
       {2, 0, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Surface* s = Drawn(c.rows);
    const PictureExtent e = PictureExtent::Of(s);
    SDL_FreeSurface(s);
    EXPECT_TRUE(Same(e.content, c.content)) << Show(e.content);
    EXPECT_TRUE(Same(e.core, c.core)) << Show(e.core);
  }
}

TEST(PictureExtentTest, APictureWithoutAlphaIsWholeAndCoversNothingItIsNotSureOf) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 24, SDL_PIXELFORMAT_RGB24);
  const PictureExtent e = PictureExtent::Of(s);
  SDL_FreeSurface(s);
  EXPECT_TRUE(Same(e.content, {0, 0, 7, 5}));
  // Only the area is checked, so an empty core may have any position.
  EXPECT_EQ(e.core.w * e.core.h, 0);
  const PictureExtent none = PictureExtent::Of(nullptr);
  EXPECT_EQ(none.content.w * none.content.h, 0);
}

}  // namespace
}  // namespace fenomen
