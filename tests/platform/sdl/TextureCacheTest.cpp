/*
 * Checks how a TextureCache over a software renderer drops, tells apart and limits its pictures.
 * The fixture sets up SDL, a 64 x 64 target surface, a renderer drawing into it and one small
 * picture that tests insert under several keys. Each test makes its cache as a local, so the cache
 * is gone before the fixture destroys the renderer.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/SdlSession.h"
#include "platform/sdl/TextureCache.h"

namespace fenomen {
namespace {

class TextureCacheTest : public ::testing::Test {
 protected:
  TextureCacheTest()
      : session_(0),
        target_(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(target_)),
        picture_(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888)) {}
  ~TextureCacheTest() override {
    SDL_FreeSurface(picture_);
    // The renderer draws into target_, so it goes before that surface; session_ is a member and
    // ends only after this body.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
  }

  SdlSession session_;
  SDL_Surface* target_;
  SDL_Renderer* renderer_;
  SDL_Surface* picture_;
};

TEST_F(TextureCacheTest, PassingPicturesGoSoonAndPicturesInUseStay) {
  TextureCache cache(renderer_);
  cache.Insert("kept", picture_);
  cache.Insert("passing", picture_);  // a counter's number, shown once
  cache.Insert("shown a while", picture_);
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_NE(cache.Find("shown a while"), nullptr);
    cache.EndFrame();
  }
  // Runs kKeepPassingFrames + 31 frames looking up only "kept"; "passing" was inserted but not
  // looked up in any frame, unlike the other two.
  for (std::uint64_t frame = 0; frame <= TextureCache::kKeepPassingFrames + 30; ++frame) {
    ASSERT_NE(cache.Find("kept"), nullptr);
    cache.EndFrame();
  }
  EXPECT_NE(cache.Find("kept"), nullptr);
  EXPECT_EQ(cache.Find("passing"), nullptr);
  // Used in several frames: kept until it goes unused for long.
  EXPECT_NE(cache.Find("shown a while"), nullptr);
}

TEST_F(TextureCacheTest, KeysThatDifferOnlyInLengthOrALateByteKeepTheirOwnPictures) {
  // Keys hold sizes and colours as raw bytes: zeros, prefixes of each other,
  // and changes past an 8-byte word.
  using namespace std::string_literals;
  // The s suffix keeps the embedded zeros, where a plain C string would end: the fourth key is 8
  // bytes long and the fifth 9, both an "a" followed by zeros.
  const std::vector<std::string> keys = {
      ""s,         "a"s,         "a\0"s,       "a\0\0\0\0\0\0\0"s, "a\0\0\0\0\0\0\0\0"s,
      "abcdefgh"s, "abcdefghi"s, "abcdefghj"s, "\0abcdefgh"s,
  };
  TextureCache cache(renderer_);
  std::vector<std::uint64_t> ids;
  for (const std::string& key : keys)
    ids.push_back(cache.Insert(key, picture_)->id);
  EXPECT_EQ(cache.Size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const CachedTexture* found = cache.Find(keys[i]);
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(found->id, ids[i]) << i;
  }
}

TEST_F(TextureCacheTest, TheLimitFollowsTheScreenSize) {
  TextureCache cache(renderer_);
  cache.SetScreen(540, 960);
  EXPECT_EQ(cache.Limit(), TextureCache::kScreensKept * 540 * 960 * 4);
  cache.SetScreen(1080, 1920);
  EXPECT_EQ(cache.Limit(), TextureCache::kScreensKept * 1080 * 1920 * 4);
  // 100 x 100 x 4 is only 40,000 bytes a screen, so the lower bound applies instead of the
  // product.
  cache.SetScreen(100, 100);
  EXPECT_EQ(cache.Limit(), TextureCache::kMinLimit);
}

}  // namespace
}  // namespace fenomen
