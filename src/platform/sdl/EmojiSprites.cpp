#include "platform/sdl/EmojiSprites.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/sdl/FontSet.h"

namespace fenomen {

namespace {
// Beyond this many distinct emoji (a few screens' worth, 70 KB each) the
// pictures are simply rendered again when next asked for.
constexpr std::size_t kMaxKept = 96;
}  // namespace

EmojiSprites::EmojiSprites(FontSet& fonts, Log& log) : fonts_(fonts), log_(log) {}

EmojiSprites::~EmojiSprites() {
  for (auto& [sequence, surface] : surfaces_)
    SDL_FreeSurface(surface);
}

SDL_Surface* EmojiSprites::Surface(std::string_view sequence) {
  if (auto it = surfaces_.find(sequence); it != surfaces_.end()) return it->second;
  std::string key(sequence);
  TTF_Font* font = fonts_.Emoji();
  if (font == nullptr || sequence.empty()) return nullptr;
  if (surfaces_.size() >= kMaxKept) {
    for (auto& [s, surface] : surfaces_)
      SDL_FreeSurface(surface);
    surfaces_.clear();
  }
  ++renders_;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, key.c_str(), SDL_Color{255, 255, 255, 255});
  SDL_Surface* surface = rendered;
  if (rendered != nullptr && rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
    surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
  }
  if (surface == nullptr) {
    log_.Warning("emoji: cannot draw \"{}\": {}", utf8::Sanitize(sequence), TTF_GetError());
  }
  surfaces_[std::move(key)] = surface;
  return surface;
}

}  // namespace fenomen
