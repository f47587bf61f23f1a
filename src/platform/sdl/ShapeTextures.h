#pragma once

#include <SDL_pixels.h>

#include <array>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace fenomen {

// Anti-aliased round shapes. White discs in a few sizes are tinted and
// scaled when drawn (circles take a whole disc, rounded rectangles its
// quarters as corners); the software renderer instead gets each shape made
// at its exact size and colour, which it copies several times faster.
class ShapeTextures {
 public:
  explicit ShapeTextures(SDL_Renderer* renderer);
  ~ShapeTextures();
  ShapeTextures(const ShapeTextures&) = delete;
  ShapeTextures& operator=(const ShapeTextures&) = delete;

  // The smallest disc at least `pixels` across (the largest one beyond), and
  // its size. Null when it cannot be made.
  SDL_Texture* Disc(float pixels, int* size);

  // A w x h ellipse, or a rounded rectangle with corner `radius`, in
  // `colour` (alpha included) on transparent: a new ARGB8888 surface the
  // caller frees.
  static SDL_Surface* Ellipse(int w, int h, SDL_Color colour);
  static SDL_Surface* Rounded(int w, int h, int radius, SDL_Color colour);

 private:
  static constexpr std::array<int, 6> kSizes{16, 32, 64, 128, 256, 512};

  SDL_Renderer* renderer_;
  std::array<SDL_Texture*, kSizes.size()> discs_{};
};

}  // namespace fenomen
