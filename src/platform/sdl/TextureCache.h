#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "platform/sdl/PictureExtent.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace fenomen {

struct CachedTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  // Never given to another picture, even when the texture's memory is.
  std::uint64_t id = 0;
  // Where its pixels show and where they are opaque.
  PictureExtent extent;
};

// Textures made from rasterised text, emoji, shapes and PNGs, keyed by what
// they show (content, font, size, colour, wrap width), so nothing that did
// not change is rasterised again. Entries unused for a while are dropped.
class TextureCache {
 public:
  // Entries unused for this many drawn frames go.
  static constexpr std::uint64_t kKeepFrames = 600;
  // Entries used in no more than two frames (a counter's passing numbers)
  // go after this many.
  static constexpr std::uint64_t kKeepPassingFrames = 60;
  // Beyond the limit the least recently used entries go (a long colour or
  // size tween makes a new texture every frame): this many screens' worth of
  // pixels, and no less than kMinLimit.
  static constexpr std::size_t kScreensKept = 8;
  static constexpr std::size_t kMinLimit = std::size_t{12} << 20;

  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The entry for `key` (marked used this frame), or null.
  const CachedTexture* Find(std::string_view key);
  // Makes a texture from `surface` (not taken) with linear filtering and
  // alpha blending, and keeps it under `key` with the extent of its pixels.
  // A null surface is remembered too, so a failing picture is not retried
  // every frame. Null on failure.
  const CachedTexture* Insert(std::string_view key, SDL_Surface* surface);
  // Keeps a texture made elsewhere (taken; null is remembered as a failure);
  // all of it may show unless its extent is given.
  const CachedTexture* Adopt(std::string_view key, SDL_Texture* texture, int width, int height,
                             const PictureExtent* extent = nullptr);

  // Ends a drawn frame: counts it and drops stale entries now and then.
  void EndFrame();
  // Sizes the limit for a target of this many pixels.
  void SetScreen(int width, int height);
  std::size_t Limit() const { return limit_; }
  void Clear();

  std::size_t Size() const { return entries_.size(); }
  std::size_t Bytes() const { return bytes_; }
  // Textures made so far (a test's measure of re-rasterising).
  int CreatedCount() const { return created_; }

 private:
  struct Entry {
    CachedTexture texture;
    std::uint64_t lastUsed = 0;
    std::uint64_t framesUsed = 1;
  };
  // What an entry is kept under instead of its key: two independent 64-bit
  // hashes of the key's bytes. A lookup then compares 16 bytes in the entry
  // itself rather than a long key stored elsewhere (a key shares both hashes
  // with another at odds of 2^-128 a pair).
  struct Fingerprint {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool operator==(const Fingerprint&) const = default;
  };
  struct FingerprintHash {
    std::size_t operator()(const Fingerprint& f) const { return f.a; }
  };
  static Fingerprint Of(std::string_view key);
  using Entries = std::unordered_map<Fingerprint, Entry, FingerprintHash>;

  void Drop(Entries::iterator it);
  // Returns freed pixels to the system.
  static void GiveBackMemory();
  // Drops the least recently used entries (never this frame's) until the
  // pixels fit the budget.
  void Trim();

  SDL_Renderer* renderer_;
  Entries entries_;
  std::size_t bytes_ = 0;
  std::size_t limit_ = kMinLimit;
  std::uint64_t frame_ = 0;
  std::uint64_t lastId_ = 0;
  int created_ = 0;
};

}  // namespace fenomen
