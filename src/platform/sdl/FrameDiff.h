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
  // Areas beyond this many are drawn as one.
  static constexpr std::size_t kMaxAreas = 8;

  // The whole target changed (the first frame, a resize).
  void Everything();
  void Compare(const DrawOps& before, const DrawOps& now);

  // The whole target must be drawn again.
  bool WholeTarget() const { return whole_; }
  // Otherwise these parts of it, none overlapping another.
  const std::vector<SDL_Rect>& Areas() const { return areas_; }
  // Pieces came, went or changed their look, not only moved.
  bool Reshaped() const { return reshaped_; }
  // Unless reshaped: per piece, how far (in pixels) its furthest edge moved.
  const std::vector<int>& Moves() const { return moves_; }

 private:
  void Add(const SDL_Rect& r);
  void Merge();
  void OneArea();
  // Grows the areas over every piece they cut that may only be drawn whole.
  void TakeInWhole(const DrawOps& now);

  std::vector<SDL_Rect> areas_;
  std::vector<int> moves_;
  bool whole_ = true;
  bool reshaped_ = true;
};

}  // namespace fenomen
