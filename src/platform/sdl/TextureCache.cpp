#include "platform/sdl/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace fenomen {

namespace {
constexpr std::uint64_t kSweepEvery = 30;
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() {
  Clear();
}

const CachedTexture* TextureCache::Find(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  if (it->second.lastUsed != frame_) ++it->second.framesUsed;
  it->second.lastUsed = frame_;
  return &it->second.texture;
}

const CachedTexture* TextureCache::Insert(std::string_view key, SDL_Surface* surface) {
  Entry entry;
  entry.lastUsed = frame_;
  if (surface != nullptr) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture != nullptr) {
      ++created_;
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
      entry.texture = {texture, surface->w, surface->h, ++lastId_};
    }
  }
  if (auto old = entries_.find(key); old != entries_.end()) Drop(old);
  bytes_ += static_cast<std::size_t>(entry.texture.width) * entry.texture.height * 4;
  if (bytes_ > limit_) Trim();
  return &entries_.emplace(std::string(key), entry).first->second.texture;
}

void TextureCache::Drop(Entries::iterator it) {
  const CachedTexture& t = it->second.texture;
  bytes_ -= static_cast<std::size_t>(t.width) * t.height * 4;
  if (t.texture != nullptr) SDL_DestroyTexture(t.texture);
  entries_.erase(it);
}

void TextureCache::Trim() {
  std::vector<std::pair<std::uint64_t, std::string>> byAge;
  for (const auto& [key, entry] : entries_) {
    if (entry.lastUsed < frame_) byAge.emplace_back(entry.lastUsed, key);
  }
  std::sort(byAge.begin(), byAge.end());
  for (const auto& [used, key] : byAge) {
    if (bytes_ <= limit_ * 3 / 4) break;
    Drop(entries_.find(key));
  }
}

void TextureCache::EndFrame() {
  ++frame_;
  if (frame_ % kSweepEvery != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto next = std::next(it);
    const std::uint64_t unused = frame_ - it->second.lastUsed;
    if (unused > kKeepFrames || (it->second.framesUsed <= 2 && unused > kKeepPassingFrames)) {
      Drop(it);
    }
    it = next;
  }
}

void TextureCache::SetScreen(int width, int height) {
  const std::size_t screen = static_cast<std::size_t>(std::max(width, 0)) *
                             static_cast<std::size_t>(std::max(height, 0)) * 4;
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
