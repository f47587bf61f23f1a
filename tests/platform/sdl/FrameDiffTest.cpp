/*
 * Compares pairs of recorded frames and checks which parts of the target must be drawn again.
 * Small helpers build a frame as a list of draw operations, a clear followed by pieces; Compare
 * then yields the changed areas, a move distance for each operation, and flags for a reshaped
 * frame or a whole redraw. Nothing is rendered, so the pieces carry picture numbers and no
 * textures. The tests go from single moves through joined areas to turned pictures.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/DrawOps.h"
#include "platform/sdl/FrameDiff.h"

namespace fenomen {
namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};

// One piece of a frame: a picture copied 1:1 (or scaled) at a place.
struct Piece {
  // Stands for the content: two pieces with the same number show the same picture.
  std::uint64_t picture = 1;
  SDL_Rect dst{};
  bool scaled = false;
  SDL_Color tint = kWhite;
};

// Starts with the same clear each time, so operation 0 never differs and a piece's operation index
// is its place in the list plus one.
DrawOps Frame(const std::vector<Piece>& pieces) {
  DrawOps ops;
  ops.Reset(540, 960);
  ops.Clear({0, 0, 0, 255});
  for (const Piece& p : pieces) {
    // A scaled piece takes a source half the size of its destination, which is what makes it
    // scaled to the diff.
    const SDL_Rect src{0, 0, p.scaled ? p.dst.w / 2 : p.dst.w, p.scaled ? p.dst.h / 2 : p.dst.h};
    ops.Copy(nullptr, p.picture, src, p.dst, p.tint);
  }
  return ops;
}

// Shared edges count as inside, so a rectangle lies inside itself.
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
  // The area joins the old and the new place: 100 to 140 and 101 to 141 give x 100 and width 41.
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
  const Piece beside{2, {300, 300, 10, 10}};
  struct Case {
    const char* what;
    std::vector<Piece> before;
    std::vector<Piece> after;
    // A place that must be redrawn: the altered piece, or the one that came or went.
    SDL_Rect changed;
  };
  // In the last row the new piece pushes the moving one from second to third place, so pieces
  // cannot be matched by index alone.
  const Case cases[] = {
      {"a new colour", {piece}, {recoloured}, piece.dst},
      {"another picture", {piece}, {otherPicture}, piece.dst},
      {"a piece more", {piece}, {piece, beside}, beside.dst},
      {"a piece fewer", {piece}, {}, piece.dst},
      {"a piece more among moving ones",
       {piece, {3, {10, 10, 20, 20}}},
       {piece, beside, {3, {11, 10, 20, 20}}},
       {300, 300, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameDiff diff;
    diff.Compare(Frame(c.before), Frame(c.after));
    EXPECT_TRUE(diff.Reshaped());
    ASSERT_FALSE(diff.WholeTarget());
    // One single area has to hold the whole rectangle; two that cover it between them do not
    // count.
    const auto covers = [&diff](const SDL_Rect& r) {
      for (const SDL_Rect& area : diff.Areas()) {
        if (Inside(area, r)) return true;
      }
      return false;
    };
    EXPECT_TRUE(covers(c.changed));
    // The piece that stayed as it was is not drawn again.
    if (c.changed.x != piece.dst.x) {
      for (const SDL_Rect& area : diff.Areas())
        EXPECT_FALSE(SDL_HasIntersection(&area, &piece.dst));
    }
  }
}

TEST(FrameDiffTest, ChangesFarApartAreSeparateAreasAndMostOfTheTargetIsDrawnWhole) {
  // Used for two comparisons in a row, so the second must replace the results of the first.
  FrameDiff diff;
  diff.Compare(Frame({{1, {10, 10, 20, 20}}, {2, {400, 900, 20, 20}}}),
               Frame({{1, {11, 10, 20, 20}}, {2, {401, 900, 20, 20}}}));
  EXPECT_EQ(diff.Areas().size(), 2u);
  // The moved piece touches 540 by 601 pixels, about 63 percent of the 540 by 960 target.
  diff.Compare(Frame({{1, {0, 0, 540, 600}}}), Frame({{1, {0, 1, 540, 600}}}));
  EXPECT_TRUE(diff.WholeTarget());
}

TEST(FrameDiffTest, MoreChangesThanAreasAreJoinedWhereThatDrawsLeastNotIntoOneArea) {
  // A countdown at the top, a banner at the bottom, and a row of pieces
  // creeping between them: more changes than areas, far apart.
  std::vector<Piece> before;
  std::vector<Piece> after;
  for (int i = 0; i < 12; ++i) {
    // Three rows of four pieces, at the top, the middle and the bottom, with 130 pixels between
    // neighbours.
    const int y = i < 4 ? 20 : i < 8 ? 480 : 900;
    const SDL_Rect at{20 + (i % 4) * 130, y, 30, 30};
    before.push_back({static_cast<std::uint64_t>(i + 1), at});
    after.push_back({static_cast<std::uint64_t>(i + 1), {at.x + 1, at.y, at.w, at.h}});
  }
  FrameDiff diff;
  diff.Compare(Frame(before), Frame(after));
  ASSERT_FALSE(diff.WholeTarget());
  EXPECT_LE(diff.Areas().size(), FrameDiff::kMaxAreas);
  long long covered = 0;
  for (const SDL_Rect& area : diff.Areas())
    covered += static_cast<long long>(area.w) * area.h;
  // Joining each row by itself costs 3 times 421 by 30, or 37890 pixels. One area around
  // everything would be 421 by 910, or 383110, far above the limit of 129600.
  EXPECT_LT(covered, 540 * 960 / 4);
  for (const Piece& p : after) {
    bool inside = false;
    for (const SDL_Rect& area : diff.Areas())
      inside = inside || Inside(area, p.dst);
    EXPECT_TRUE(inside) << p.dst.x << "," << p.dst.y;
  }
}

TEST(FrameDiffTest, APieceThatMayOnlyBeDrawnWholeIsTakenWhollyIntoAnAreaThatReachesIt) {
  // A scaled picture under a small moving piece.
  const Piece label{5, {100, 100, 200, 60}, true};
  FrameDiff diff;
  // The small piece also grows from 10 to 20 high, so it now reaches down to 110 and into the
  // label, which begins at 100. Before, it only touched the label's edge.
  diff.Compare(Frame({label, {1, {150, 90, 10, 10}}}), Frame({label, {1, {151, 90, 10, 20}}}));
  ASSERT_EQ(diff.Areas().size(), 1u);
  EXPECT_TRUE(Inside(diff.Areas()[0], label.dst));
  // A picture copied 1:1 may be cut: the area stays small.
  const Piece plain{5, {100, 100, 200, 60}};
  diff.Compare(Frame({plain, {1, {150, 90, 10, 10}}}), Frame({plain, {1, {151, 90, 10, 20}}}));
  ASSERT_EQ(diff.Areas().size(), 1u);
  EXPECT_FALSE(Inside(diff.Areas()[0], plain.dst));
}

// A picture turned about its centre, as the renderer draws a turned piece:
// straight (a plain copy) when it is not turned.
struct Turn {
  std::uint64_t picture = 1;
  // Ties together pictures of the same thing: a new picture with the same look can still count as
  // a move, while a new look reshapes the frame.
  std::uint64_t look = 9;
  SDL_FRect dst{};
  float angle = 0;
};

DrawOps Turned(const Turn& t) {
  DrawOps ops;
  ops.Reset(540, 960);
  ops.Clear({0, 0, 0, 255});
  const SDL_Rect whole{0, 0, static_cast<int>(t.dst.w), static_cast<int>(t.dst.h)};
  if (t.angle == 0) {
    const SDL_Rect dst{static_cast<int>(t.dst.x), static_cast<int>(t.dst.y), whole.w, whole.h};
    ops.Copy(nullptr, t.picture, whole, dst, kWhite, t.look);
  } else {
    // The centre of the turn is given relative to the destination's corner, hence half the width
    // and height.
    ops.CopyEx(nullptr, t.picture, t.dst, t.angle, {t.dst.w / 2, t.dst.h / 2}, 0, kWhite, t.look);
  }
  return ops;
}

TEST(FrameDiffTest, ATurnOrANewSizeOfTheSameLookIsAMoveByHowFarItsCornersWent) {
  constexpr SDL_FRect kBox{100, 100, 100, 100};
  constexpr SDL_FRect kBigger{100, 100, 101, 101};
  // A step of the turn a renderer snaps to: a pixel at the corners, 70.7
  // pixels from the centre.
  constexpr float kStep = 0.81f;
  struct Case {
    const char* what;
    Turn before;
    Turn after;
    // Bounds rather than an exact number: a ten degree swing takes a corner about 12.3 pixels in a
    // straight line but at most 10.7 along one axis.
    int fewest;
    int most;
  };
  const Case cases[] = {
      {"turned by a step", {1, 9, kBox, 10}, {1, 9, kBox, 10 + kStep}, 1, 1},
      {"from straight to a step", {1, 9, kBox, 0}, {1, 9, kBox, kStep}, 1, 1},
      {"back to straight", {1, 9, kBox, -kStep}, {1, 9, kBox, 0}, 1, 1},
      {"a picture a pixel bigger", {1, 9, kBox, 10}, {2, 9, kBigger, 10}, 1, 1},
      {"a swing of ten degrees", {1, 9, kBox, 10}, {1, 9, kBox, 20}, 8, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameDiff diff;
    diff.Compare(Turned(c.before), Turned(c.after));
    ASSERT_FALSE(diff.Reshaped());
    // The clear and the one piece, so index 1 is the piece whose move is measured.
    ASSERT_EQ(diff.Moves().size(), 2u);
    EXPECT_GE(diff.Moves()[1], c.fewest);
    EXPECT_LE(diff.Moves()[1], c.most);
  }
  // Another look, turned or not, is no move.
  FrameDiff diff;
  diff.Compare(Turned({1, 9, kBox, 10}), Turned({2, 8, kBox, 10 + kStep}));
  EXPECT_TRUE(diff.Reshaped());
}

}  // namespace
}  // namespace fenomen
