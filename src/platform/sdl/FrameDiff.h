#pragma once

#include <SDL_rect.h>

#include <vector>

namespace fenomen {

class DrawOps;

// What changed from the frame on screen to the next one: where it must be
// drawn again, and whether the change is only pieces moving (by how many
// pixels each) or pieces that came, went or changed their look.
class FrameDiff {
 public:
  // No more areas than this: beyond, the nearest are joined.
  static constexpr std::size_t kMaxAreas = 8;
  // Beyond this many changed pieces, they are drawn as one area.
  static constexpr std::size_t kMaxChanges = 64;

  // The whole target changed (the first frame, a resize).
  void Everything();
  void Compare(const DrawOps& before, const DrawOps& now);

  // The whole target must be drawn again.
  bool WholeTarget() const { return whole_; }
  // Otherwise these parts of it (they may overlap). A piece that may only be
  // drawn whole lies wholly inside every area it reaches.
  const std::vector<SDL_Rect>& Areas() const { return areas_; }
  // Pieces came, went or changed their look, not only moved.
  bool Reshaped() const { return reshaped_; }
  // Unless reshaped: per piece, how far (in pixels) its furthest edge moved.
  const std::vector<int>& Moves() const { return moves_; }
  // How many first calls draw the same pixels in both frames.
  std::size_t SamePrefix() const { return samePrefix_; }

 private:
  // Frames of as many calls: call by call.
  void CompareEach(const DrawOps& before, const DrawOps& now);
  // Frames of more or fewer calls.
  void PiecesCameOrWent(const DrawOps& before, const DrawOps& now);
  // Where a changed piece was and where it is.
  void Add(const SDL_Rect& before, const SDL_Rect& now);
  void Merge();
  // Joins the two areas whose union draws the fewest extra pixels until no
  // more than kMaxAreas are left.
  void JoinCheapest();
  void OneArea();
  // Grows the areas over every piece they cut that may only be drawn whole.
  void TakeInWhole(const DrawOps& now);

  std::vector<SDL_Rect> areas_;
  std::vector<int> moves_;
  bool whole_ = true;
  bool reshaped_ = true;
  std::size_t samePrefix_ = 0;
};

}  // namespace fenomen
