/*
 * Keeps SDL textures under a 128-bit fingerprint of their key and destroys them by age or memory
 * budget. A caller tries Find first and, on a miss, rasterises and calls Insert or Adopt, which
 * trims older entries when the pixel total passes the limit. EndFrame advances the frame counter
 * that ages are measured against, so it has to run once per drawn frame. A returned pointer stays
 * valid only until its entry is dropped.
 */
#include "platform/sdl/TextureCache.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

namespace fenomen {

namespace {
constexpr std::uint64_t kSweepEvery = 30;
// Freed pixels are handed back to the system only when there are this many:
// a countdown's passing digits are not worth the allocator's walk.
constexpr std::size_t kGiveBackBytes = std::size_t{1} << 20;
}  // namespace

TextureCache::Fingerprint TextureCache::Of(std::string_view key) {
  // The second hash mixes a word at a time, unlike the library's.
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
  const auto mix = [&h](std::uint64_t w) {
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  };
  std::size_t i = 0;
  for (; i + 8 <= key.size(); i += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, key.data() + i, 8);
    mix(w);
  }
  // The last 1 to 7 bytes are padded with zeros; the key size in the seed separates "a" from "a"
  // followed by a zero byte.
  if (i < key.size()) {
    std::uint64_t w = 0;
    std::memcpy(&w, key.data() + i, key.size() - i);
    mix(w);
  }
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return {std::hash<std::string_view>{}(key), h};
}

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() {
  // Destroying an SDL renderer frees its textures too, so the cache has to go before it.
  Clear();
}

// A remembered failure comes back as an entry whose texture is null; nullptr means the key is
// unknown.
const CachedTexture* TextureCache::Find(std::string_view key) {
  auto it = entries_.find(Of(key));
  if (it == entries_.end()) return nullptr;
  // Counts frames, not lookups: a second Find in the same frame leaves framesUsed alone.
  if (it->second.lastUsed != frame_) ++it->second.framesUsed;
  it->second.lastUsed = frame_;
  return &it->second.texture;
}

const CachedTexture* TextureCache::Insert(std::string_view key, SDL_Surface* surface) {
  SDL_Texture* texture =
      surface != nullptr ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (texture == nullptr) return Adopt(key, nullptr, 0, 0);
  const PictureExtent extent = PictureExtent::Of(surface);
  return Adopt(key, texture, surface->w, surface->h, &extent);
}

const CachedTexture* TextureCache::Adopt(std::string_view key, SDL_Texture* texture, int width,
                                         int height, const PictureExtent* extent) {
  Entry entry;
  entry.lastUsed = frame_;
  if (texture != nullptr) {
    ++created_;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entry.texture = {texture, width, height, ++lastId_,
                     extent != nullptr ? *extent : PictureExtent::Whole(width, height)};
  }
  const Fingerprint print = Of(key);
  // The old texture goes first, since emplace would keep an existing entry and leak the new
  // texture.
  if (auto old = entries_.find(print); old != entries_.end()) Drop(old);
  bytes_ += static_cast<std::size_t>(entry.texture.width) * entry.texture.height * 4;
  // The new entry is counted but not yet in the map, so Trim makes room for it and cannot drop it.
  if (bytes_ > limit_) Trim();
  return &entries_.emplace(print, entry).first->second.texture;
}

void TextureCache::Drop(Entries::iterator it) {
  const CachedTexture& t = it->second.texture;
  bytes_ -= static_cast<std::size_t>(t.width) * t.height * 4;
  if (t.texture != nullptr) SDL_DestroyTexture(t.texture);
  entries_.erase(it);
}

void TextureCache::Trim() {
  std::vector<std::pair<std::uint64_t, Fingerprint>> byAge;
  for (const auto& [key, entry] : entries_) {
    if (entry.lastUsed < frame_) byAge.emplace_back(entry.lastUsed, key);
  }
  // Oldest first; between equals, an order that is the same every run.
  std::sort(byAge.begin(), byAge.end(), [](const auto& x, const auto& y) {
    return std::tie(x.first, x.second.a, x.second.b) < std::tie(y.first, y.second.a, y.second.b);
  });
  for (const auto& [used, key] : byAge) {
    // Stops at three quarters of the limit, 9 MiB of 12, so that the next small insert does not
    // trim again; this frame's entries can keep the total higher.
    if (bytes_ <= limit_ * 3 / 4) break;
    Drop(entries_.find(key));
  }
  GiveBackMemory();
}

void TextureCache::GiveBackMemory() {
#ifdef __GLIBC__
  // A software renderer's textures are pixels on the heap, mostly blocks
  // too small for the allocator to hand back by itself: without this the
  // process keeps the most it ever held.
  malloc_trim(0);
#endif
}

void TextureCache::EndFrame() {
  ++frame_;
  if (frame_ % kSweepEvery != 0) return;
  const std::size_t before = bytes_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto next = std::next(it);
    const std::uint64_t unused = frame_ - it->second.lastUsed;
    // With a sweep every 30 frames, a passing entry last used in frame 0 survives frame 60, as 60
    // is not above 60, and goes at 90.
    if (unused > kKeepFrames || (it->second.framesUsed <= 2 && unused > kKeepPassingFrames)) {
      Drop(it);
    }
    it = next;
  }
  if (bytes_ + kGiveBackBytes < before) GiveBackMemory();
}

void TextureCache::SetScreen(int width, int height) {
  const std::size_t screen = static_cast<std::size_t>(std::max(width, 0)) *
                             static_cast<std::size_t>(std::max(height, 0)) * 4;
  // 1920x1080 gives about 66 MB; 640x480 would give under 10 MB, so the 12 MiB floor applies. A
  // lowered limit takes effect at the next Adopt.
  limit_ = std::max(kMinLimit, kScreensKept * screen);
}

void TextureCache::Clear() {
  for (auto& [key, entry] : entries_) {
    if (entry.texture.texture != nullptr) SDL_DestroyTexture(entry.texture.texture);
  }
  entries_.clear();
  bytes_ = 0;
}

}  // namespace fenomen
