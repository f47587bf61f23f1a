#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SdlSession.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace fenomen {

class Log;
class SdlRenderer;

struct Pixel {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
};

// An offscreen picture of the game: a software renderer drawing into a
// surface of a chosen size, no window and no display needed. Attach
// Renderer() to an engine as its drawer, run frames, then read pixels or
// write a PNG.
class Screenshot {
 public:
  Screenshot(int width, int height, const std::filesystem::path& assetsDir, Log& log);
  ~Screenshot();
  Screenshot(const Screenshot&) = delete;
  Screenshot& operator=(const Screenshot&) = delete;

  // False when SDL could not make the surface or renderer (see Error()).
  bool Ok() const { return drawer_ != nullptr; }
  const std::string& Error() const { return error_; }
  SdlRenderer& Renderer() { return *drawer_; }
  // The SDL renderer drawing into the picture.
  SDL_Renderer* Target() const { return renderer_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  Pixel At(int x, int y) const;
  // Every pixel, row by row, as the target stores it.
  std::vector<std::uint32_t> Pixels() const;
  // Writes the picture as a PNG; false with a reason on failure.
  bool SavePng(const std::filesystem::path& file, std::string& error) const;

 private:
  SdlSession session_;
  int width_;
  int height_;
  std::string error_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> drawer_;
};

}  // namespace fenomen
