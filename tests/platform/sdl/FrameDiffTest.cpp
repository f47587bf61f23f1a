#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/DrawOps.h"
#include "platform/sdl/FrameDiff.h"

namespace fenomen {
namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};

// One piece of a frame: a picture copied 1:1 (or scaled) at a place.
struct Piece {
  std::uint64_t picture = 1;
  SDL_Rect dst{};
  bool scaled = false;
  SDL_Color tint = kWhite;
};

DrawOps Frame(const std::vector<Piece>& pieces) {
  DrawOps ops;
  ops.Reset(540, 960);
  ops.Clear({0, 0, 0, 255});
  for (const Piece& p : pieces) {
    const SDL_Rect src{0, 0, p.scaled ? p.dst.w / 2 : p.dst.w, p.scaled ? p.dst.h / 2 : p.dst.h};
    ops.Copy(nullptr, p.picture, src, p.dst, p.tint);
  }
  return ops;
}

bool Inside(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

TEST(FrameDiffTest, AMovedPieceIsRedrawnWhereItWasAndIsAndCountsAsAMoveOfItsPixels) {
  const Piece still{2, {400, 800, 50, 50}};
  const DrawOps before = Frame({{1, {100, 100, 40, 40}}, still});
  const DrawOps after = Frame({{1, {101, 100, 40, 40}}, still});
  FrameDiff diff;
  diff.Compare(before, after);
  ASSERT_FALSE(diff.WholeTarget());
  EXPECT_FALSE(diff.Reshaped());
  ASSERT_EQ(diff.Areas().size(), 1u);
  const SDL_Rect& area = diff.Areas()[0];
  EXPECT_EQ(area.x, 100);
  EXPECT_EQ(area.w, 41);
  EXPECT_EQ(area.h, 40);
  // Ops: the clear, the moved piece, the still one.
  EXPECT_EQ(diff.Moves(), (std::vector<int>{0, 1, 0}));
}

TEST(FrameDiffTest, WhatIsNotOnlyAMoveReshapesTheFrame) {
  const Piece piece{1, {100, 100, 40, 40}};
  Piece recoloured = piece;
  recoloured.tint = {255, 0, 0, 255};
  Piece otherPicture = piece;
  otherPicture.picture = 7;
  struct Case {
    const char* what;
    std::vector<Piece> after;
    bool whole;
  };
  const Case cases[] = {
      {"a new colour", {recoloured}, false},
      {"another picture", {otherPicture}, false},
      {"a piece more", {piece, {2, {300, 300, 10, 10}}}, true},
      {"a piece fewer", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameDiff diff;
    diff.Compare(Frame({piece}), Frame(c.after));
    EXPECT_TRUE(diff.Reshaped());
    EXPECT_EQ(diff.WholeTarget(), c.whole);
    if (!c.whole) {
      ASSERT_EQ(diff.Areas().size(), 1u);
      EXPECT_TRUE(Inside(diff.Areas()[0], piece.dst));
    }
  }
}

TEST(FrameDiffTest, ChangesFarApartAreSeparateAreasAndMostOfTheTargetIsDrawnWhole) {
  FrameDiff diff;
  diff.Compare(Frame({{1, {10, 10, 20, 20}}, {2, {400, 900, 20, 20}}}),
               Frame({{1, {11, 10, 20, 20}}, {2, {401, 900, 20, 20}}}));
  EXPECT_EQ(diff.Areas().size(), 2u);
  diff.Compare(Frame({{1, {0, 0, 540, 600}}}), Frame({{1, {0, 1, 540, 600}}}));
  EXPECT_TRUE(diff.WholeTarget());
}

TEST(FrameDiffTest, APieceThatMayOnlyBeDrawnWholeIsTakenWhollyIntoAnAreaThatReachesIt) {
  // A scaled picture under a small moving piece.
  const Piece label{5, {100, 100, 200, 60}, true};
  FrameDiff diff;
  diff.Compare(Frame({label, {1, {150, 90, 10, 10}}}), Frame({label, {1, {151, 90, 10, 20}}}));
  ASSERT_EQ(diff.Areas().size(), 1u);
  EXPECT_TRUE(Inside(diff.Areas()[0], label.dst));
  // A picture copied 1:1 may be cut: the area stays small.
  const Piece plain{5, {100, 100, 200, 60}};
  diff.Compare(Frame({plain, {1, {150, 90, 10, 10}}}), Frame({plain, {1, {151, 90, 10, 20}}}));
  ASSERT_EQ(diff.Areas().size(), 1u);
  EXPECT_FALSE(Inside(diff.Areas()[0], plain.dst));
}

}  // namespace
}  // namespace fenomen
