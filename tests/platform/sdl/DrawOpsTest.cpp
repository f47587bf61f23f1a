#include "platform/sdl/DrawOps.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

namespace fenomen {
namespace {

constexpr int kW = 200;
constexpr int kH = 150;
constexpr SDL_Rect kRed{40, 30, 120, 100};

// Which colour a pixel's own channel shows: the frame is blue, the piece red,
// and the target held green before the area was drawn. A half white cover
// lifts the other channels.
char Showing(Uint32 pixel) {
  if (((pixel >> 16) & 0xff) == 0xff) return 'r';
  if (((pixel >> 8) & 0xff) == 0xff) return 'g';
  if ((pixel & 0xff) == 0xff) return 'b';
  return '?';
}

// Claims `cover` opaque for a half white fill, a lie that shows what the
// area left undrawn under it: the green the target held there.
TEST(DrawOpsTest, WhatALaterCallPaintsOpaqueIsLeftUndrawnUnderItOrAPieceIsDrawnWhole) {
  struct Case {
    const char* what;
    SDL_Rect cover;
    bool scaled;      // the red piece drawn scaled: never clipped, only left out whole
    char underCover;  // what shows at the cover's centre
  };
  const Case cases[] = {
      {"a strip across the piece's top", {0, 0, kW, 50}, false, 'g'},
      {"a large middle: drawn around in pieces", {60, 50, 80, 60}, false, 'g'},
      {"a small middle: not worth the calls", {70, 60, 50, 40}, false, 'r'},
      {"all of the piece", {30, 20, 140, 120}, false, 'g'},
      {"a large middle over a scaled piece", {60, 50, 80, 60}, true, 'r'},
      {"all of a scaled piece", {30, 20, 140, 120}, true, 'g'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(target, nullptr, 0xff00ff00u);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    SDL_Surface* red =
        SDL_CreateRGBSurfaceWithFormat(0, kRed.w, kRed.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(red, nullptr, 0xffff0000u);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, red);
    SDL_FreeSurface(red);

    DrawOps ops;
    ops.Reset(kW, kH);
    ops.Clear({0, 0, 255, 255});
    const SDL_Rect src =
        c.scaled ? SDL_Rect{0, 0, kRed.w / 2, kRed.h / 2} : SDL_Rect{0, 0, kRed.w, kRed.h};
    ops.Copy(texture, 1, src, kRed, {255, 255, 255, 255});
    ops.Fill(c.cover, {255, 255, 255, 128});
    ops.MarkOpaque(c.cover);
    ops.Draw(renderer, {0, 0, kW, kH});
    SDL_RenderFlush(renderer);

    const auto at = [&](int x, int y) {
      return Showing(static_cast<const Uint32*>(target->pixels)[y * target->pitch / 4 + x]);
    };
    EXPECT_EQ(at(c.cover.x + c.cover.w / 2, c.cover.y + c.cover.h / 2), c.underCover);
    // Outside the cover everything is drawn: the frame, and the piece where
    // the cover leaves some of it.
    EXPECT_EQ(at(kW - 3, kH - 3), 'b');
    const SDL_Point edge{kRed.x + 2, kRed.y + kRed.h - 3};
    if (SDL_PointInRect(&edge, &c.cover) == SDL_FALSE) {
      EXPECT_EQ(at(edge.x, edge.y), 'r');
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
}

}  // namespace
}  // namespace fenomen
