#pragma once

#include <SDL_rect.h>
#include <SDL_render.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace fenomen {

class DrawOps;

// A picture of the calls at the bottom of the frame that stay the same
// while pieces above them move (a level's background and its soft shapes
// under the heroine's sway): an area drawn again starts from a copy of it,
// one plain copy instead of blending every call under the moving pieces.
// Made in the target's own pixel format, so its pixels are the very ones
// those calls leave on the target.
class Backdrop {
 public:
  // Frames in a row whose first calls stay the same before a picture of
  // them is made (more than a countdown's second at the slow rate).
  static constexpr int kSettleFrames = 30;
  // Fewer first calls than this are not worth a picture of the screen.
  static constexpr std::size_t kMinCalls = 2;

  explicit Backdrop(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~Backdrop();
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;

  // The pixel format of the renderer's target.
  void SetFormat(std::uint32_t format);
  // `now` is about to replace the frame on the target (drawn or not), its
  // first `same` calls unchanged: the picture is dropped if its calls
  // changed, and made once they settled.
  void Follow(std::size_t same, const DrawOps& now);
  // The target was drawn whole for another reason (a resize, lost pixels).
  void Drop();
  // How many of the frame's first calls the picture holds (0: none).
  std::size_t Calls() const { return calls_; }
  // Copies `area` of the picture to the same place on the target.
  void CopyTo(const SDL_Rect& area) const;

 private:
  void Make(const DrawOps& now, std::size_t calls);
  // No picture any more.
  void Release();

  SDL_Renderer* renderer_;
  SDL_Texture* picture_ = nullptr;
  std::uint32_t format_ = 0;
  std::size_t calls_ = 0;
  // The fewest first calls that stayed the same over the frames followed
  // since the last picture.
  std::size_t settled_ = std::numeric_limits<std::size_t>::max();
  int frames_ = 0;
};

}  // namespace fenomen
