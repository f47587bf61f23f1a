/*
 * Renders emoji sequences on demand and caches each by its text. Surface and SizeOf both go
 * through Rendered, which stamps an entry with a rising use count, and Trim frees the surfaces
 * with the lowest stamps. Entries themselves are never erased, so sizes and failures outlive the
 * pictures.
 */
#include "platform/sdl/EmojiSprites.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/sdl/FontSet.h"

namespace fenomen {

EmojiSprites::EmojiSprites(FontSet& fonts, Log& log) : fonts_(fonts), log_(log) {}

EmojiSprites::~EmojiSprites() {
  for (auto& [sequence, entry] : entries_)
    SDL_FreeSurface(entry.surface);
}

EmojiSprites::Entry& EmojiSprites::Rendered(std::string_view sequence) {
  auto it = entries_.find(sequence);
  if (it == entries_.end()) it = entries_.emplace(std::string(sequence), Entry{}).first;
  Entry& entry = it->second;
  // Stamped before the early return, so finding a cached picture counts as a use.
  entry.used = ++uses_;
  if (entry.surface != nullptr || entry.failed) return entry;
  ++renders_;
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended(fonts_.Emoji(), it->first.c_str(), SDL_Color{255, 255, 255, 255});
  SDL_Surface* surface = rendered;
  if (rendered != nullptr && rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
    surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
  }
  // Covers a failed render and a failed conversion alike. The flag stops later calls from trying
  // and logging again.
  if (surface == nullptr) {
    entry.failed = true;
    log_.Warning("emoji: cannot draw \"{}\": {}", utf8::Sanitize(sequence), TTF_GetError());
    return entry;
  }
  entry.surface = surface;
  entry.size = {surface->w, surface->h};
  ++kept_;
  return entry;
}

SDL_Surface* EmojiSprites::Surface(std::string_view sequence) {
  if (fonts_.Emoji() == nullptr || sequence.empty()) return nullptr;
  return Rendered(sequence).surface;
}

EmojiSprites::Size EmojiSprites::SizeOf(std::string_view sequence) {
  if (fonts_.Emoji() == nullptr || sequence.empty()) return {};
  // A known size is returned without a new stamp, so measuring alone does not keep a picture from
  // being trimmed.
  if (auto it = entries_.find(sequence); it != entries_.end() && it->second.size.w > 0) {
    return it->second.size;
  }
  return Rendered(sequence).size;
}

void EmojiSprites::Trim() {
  if (kept_ <= kMaxKept) return;
  std::vector<Entry*> kept;
  kept.reserve(kept_);
  for (auto& [sequence, entry] : entries_) {
    if (entry.surface != nullptr) kept.push_back(&entry);
  }
  const auto drop = static_cast<std::ptrdiff_t>(kept.size() - kMaxKept);
  // A full sort is not needed, only the split: with 40 pictures, drop is 8 and the 8 least
  // recently used end up in front, in no particular order.
  std::nth_element(kept.begin(), kept.begin() + drop, kept.end(),
                   [](const Entry* a, const Entry* b) { return a->used < b->used; });
  for (auto it = kept.begin(); it != kept.begin() + drop; ++it) {
    // The null pointer makes Rendered draw the picture again when it is next asked for.
    SDL_FreeSurface((*it)->surface);
    (*it)->surface = nullptr;
  }
  kept_ = kMaxKept;
}

}  // namespace fenomen
