#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/sdl/EmojiSprites.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/TextRaster.h"
#include "platform/sdl/TextRuns.h"

namespace fenomen {
namespace {

TextRun T(std::string s) {
  return {std::move(s), false};
}
TextRun E(std::string s) {
  return {std::move(s), true};
}

TEST(TextRunsTest, SplitsTextFromWholeEmojiSequences) {
  const auto hasGlyph = [](char32_t c) { return c == U'❤' || c < 0x2000; };
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  const std::vector<Case> cases = {
      {"plain text", {T("plain text")}},
      {"Hi 👩‍🎤!", {T("Hi "), E("👩‍🎤"), T("!")}},
      {"👍🏽👍", {E("👍🏽"), E("👍")}},
      {"🇫🇷🇩🇪", {E("🇫🇷"), E("🇩🇪")}},
      {"Press 1️⃣ now", {T("Press "), E("1️⃣"), T(" now")}},
      {"I ❤️ it", {T("I "), E("❤️"), T(" it")}},
      // Without the emoji mark a symbol the text font has stays text...
      {"I ❤ it", {T("I ❤ it")}},
      // ...and one it lacks is drawn as emoji.
      {"☀ day", {E("☀"), T(" day")}},
      {"☀︎ day", {T("☀ day")}},
      {"👨‍👩‍👧‍👦 family", {E("👨‍👩‍👧‍👦"), T(" family")}},
      {"bad \xff\xfe bytes", {T("bad  bytes")}},
      {"Level 12", {T("Level 12")}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextRuns::Split(c.text, hasGlyph), c.runs) << c.text;
    const bool anyEmoji =
        std::any_of(c.runs.begin(), c.runs.end(), [](const TextRun& r) { return r.emoji; });
    EXPECT_EQ(TextRuns::HasEmoji(c.text, hasGlyph), anyEmoji) << c.text;
  }
}

class TextRasterTest : public ::testing::Test {
 protected:
  TextRasterTest() : session_(0), fonts_(log_), emoji_(fonts_, log_), raster_(fonts_, emoji_) {
    log_.SetEchoLevel(LogLevel::Error);
  }

  // The surface's size, or 0 x 0 for none; frees it.
  std::pair<int, int> SizeOf(SDL_Surface* s) {
    if (s == nullptr) return {0, 0};
    const std::pair<int, int> size{s->w, s->h};
    SDL_FreeSurface(s);
    return size;
  }

  Log log_;
  SdlSession session_;
  FontSet fonts_;
  EmojiSprites emoji_;
  TextRaster raster_;
};

TEST_F(TextRasterTest, ZwjSequencesShapeIntoOneGlyph) {
  ASSERT_TRUE(session_.Ok());
  SDL_Surface* apple = emoji_.Surface("🍎");
  SDL_Surface* singer = emoji_.Surface("👩‍🎤");
  SDL_Surface* family = emoji_.Surface("👨‍👩‍👧‍👦");
  ASSERT_NE(apple, nullptr);
  ASSERT_NE(singer, nullptr);
  ASSERT_NE(family, nullptr);
  // One glyph each, at the font's fixed size: as wide as any single emoji.
  EXPECT_EQ(singer->w, apple->w);
  EXPECT_EQ(family->w, apple->w);
  EXPECT_GE(apple->h, 100);
  // Asking again renders nothing new.
  const int renders = emoji_.RenderCount();
  EXPECT_EQ(emoji_.Surface("👩‍🎤"), singer);
  EXPECT_EQ(emoji_.RenderCount(), renders);
}

// The faces from U+1F600 on, one sequence each.
std::string Face(int i) {
  const char32_t c = U'\U0001F600' + static_cast<char32_t>(i);
  return {static_cast<char>(0xF0), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
          static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
}

TEST_F(TextRasterTest, EmojiPicturesAreFreedOnlyBetweenFramesLeastRecentlyUsedFirst) {
  ASSERT_TRUE(session_.Ok());
  const int count = static_cast<int>(EmojiSprites::kMaxKept) + 8;
  std::vector<SDL_Surface*> held;
  for (int i = 0; i < count; ++i) {
    held.push_back(emoji_.Surface(Face(i)));
    ASSERT_NE(held.back(), nullptr) << i;
  }
  // All of them are still there until the trim: a text being drawn holds
  // every emoji of its lines at once (the sanitiser catches a freed one).
  std::uint32_t sum = 0;
  for (SDL_Surface* s : held)
    sum += static_cast<const std::uint32_t*>(s->pixels)[s->w * (s->h / 2) + s->w / 2];
  EXPECT_NE(sum, 0u);
  EXPECT_EQ(emoji_.KeptCount(), static_cast<std::size_t>(count));

  EXPECT_EQ(emoji_.Surface(Face(0)), held[0]);  // used again: now the newest
  const int renders = emoji_.RenderCount();
  emoji_.Trim();
  EXPECT_EQ(emoji_.KeptCount(), EmojiSprites::kMaxKept);
  // Sizes stay known without drawing again.
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(emoji_.SizeOf(Face(i)).w, held[0]->w) << i;
  EXPECT_EQ(emoji_.RenderCount(), renders);
  // The newest stay; the oldest (1 .. 8) were freed and are drawn again.
  emoji_.Surface(Face(0));
  emoji_.Surface(Face(count - 1));
  EXPECT_EQ(emoji_.RenderCount(), renders);
  emoji_.Surface(Face(1));
  EXPECT_EQ(emoji_.RenderCount(), renders + 1);
}

TEST_F(TextRasterTest, WrapsWordsInsideTheWidthAndBreaksOverlongOnes) {
  TextStyle style;
  style.pixels = 24;
  const auto [oneW, oneH] = SizeOf(raster_.Render("one two three four five six", style));
  ASSERT_GT(oneW, 0);

  style.wrapWidth = oneW / 2;
  const auto [wrappedW, wrappedH] = SizeOf(raster_.Render("one two three four five six", style));
  EXPECT_LE(wrappedW, style.wrapWidth);
  EXPECT_GE(wrappedH, 2 * oneH - 4);

  // A word wider than the line is cut between letters rather than overflowing.
  style.wrapWidth = 60;
  const auto [longW, longH] = SizeOf(raster_.Render("Supercalifragilistic", style));
  EXPECT_LE(longW, 60);
  EXPECT_GE(longH, 3 * oneH - 6);

  // Explicit line breaks count without wrapping; emoji widen the line.
  style.wrapWidth = 0;
  EXPECT_GE(SizeOf(raster_.Render("a\nb", style)).second, 2 * oneH - 4);
  EXPECT_GT(SizeOf(raster_.Render("a 🎉🎉", style)).first,
            SizeOf(raster_.Render("a", style)).first + 40);
  EXPECT_EQ(SizeOf(raster_.Render("", style)).first, 0);
}

TEST_F(TextRasterTest, TextFitsItsBoxSmallerThenCutWithoutSplittingACharacter) {
  TextStyle style;
  style.pixels = 40;
  style.face = FontFace::Bold;
  const TextRaster::Fitted natural = raster_.Fit("WWWWWWWWWW", style);
  ASSERT_GT(natural.width, 0);

  // Ten wide letters in a pill too narrow for them: set smaller, whole.
  style.fitWidth = natural.width * 3 / 4;
  style.fitHeight = natural.height;
  const TextRaster::Fitted pill = raster_.Fit("WWWWWWWWWW", style);
  EXPECT_LT(pill.pixels, 40);
  EXPECT_GE(pill.pixels, 24);
  EXPECT_LE(pill.width, style.fitWidth);
  EXPECT_EQ(pill.lines, std::vector<std::string>{"WWWWWWWWWW"});

  // Far too long even at the smallest size: cut with an ellipsis, in the box.
  const std::string handle(5000, 'M');
  const TextRaster::Fitted cut = raster_.Fit(handle, style);
  ASSERT_EQ(cut.lines.size(), 1u);
  EXPECT_TRUE(cut.lines[0].ends_with("\u2026"));
  EXPECT_LT(cut.lines[0].size(), handle.size());
  EXPECT_LE(cut.width, style.fitWidth);
  EXPECT_LE(cut.height, style.fitHeight);

  // A joined emoji at the cut goes whole or not at all.
  const TextRaster::Fitted family = raster_.Fit(
      std::string(30, 'M') + "👨‍👩‍👧‍👦👨‍👩‍👧‍👦", style);
  ASSERT_EQ(family.lines.size(), 1u);
  EXPECT_TRUE(utf8::IsValid(family.lines[0]));
  EXPECT_EQ(family.lines[0].find("👨\u200d👩\u200d👧\u2026"), std::string::npos);
  EXPECT_LE(family.width, style.fitWidth);
}

TEST_F(TextRasterTest, WrappedLinesComeOutEvenWithNoWordAlone) {
  TextStyle style;
  style.pixels = 40;
  const TextRaster::Fitted one = raster_.Fit("What now?", style);
  // A box a little too narrow for both words: set a little smaller instead
  // of leaving "now?" alone on a line.
  style.wrapWidth = style.fitWidth = one.width * 9 / 10;
  style.fitHeight = 4 * one.height;
  const TextRaster::Fitted label = raster_.Fit("What now?", style);
  EXPECT_EQ(label.lines, std::vector<std::string>{"What now?"});
  EXPECT_LT(label.pixels, 40);

  // A long last word under a line as wide is no orphan: two lines at full
  // size, not one line set small.
  style = TextStyle{};
  style.pixels = 40;
  const TextRaster::Fitted jeans = raster_.Fit("Jeans and sneakers", style);
  // (one line would fit, set a sixth smaller)
  style.wrapWidth = style.fitWidth = jeans.width * 85 / 100;
  style.fitHeight = 3 * one.height;
  const TextRaster::Fitted twoLines = raster_.Fit("Jeans and sneakers", style);
  EXPECT_EQ(twoLines.lines, (std::vector<std::string>{"Jeans and", "sneakers"}));
  EXPECT_EQ(twoLines.pixels, 40);
  // Evening the lines out never breaks a word between letters.
  TextStyle natural;
  natural.pixels = 40;
  style.wrapWidth = style.fitWidth = raster_.Fit("Designer gown", natural).width * 8 / 10;
  const TextRaster::Fitted gown = raster_.Fit("Designer gown", style);
  for (const std::string& line : gown.lines)
    EXPECT_TRUE(line.find("Designer") != std::string::npos ||
                line.find("gown") != std::string::npos)
        << line;
  // A short word or an emoji alone after a long line is one.
  const TextRaster::Fitted burger = raster_.Fit("Lunch at the diner 🍔", style);
  ASSERT_FALSE(burger.lines.empty());
  EXPECT_NE(burger.lines.back(), "🍔");

  // Six words over two lines: three and three, not five and one.
  style = TextStyle{};
  style.pixels = 24;
  const TextRaster::Fitted wide = raster_.Fit("one two three four five six", style);
  style.wrapWidth = style.fitWidth = wide.width * 5 / 6;
  const TextRaster::Fitted even = raster_.Fit("one two three four five six", style);
  ASSERT_EQ(even.lines.size(), 2u);
  EXPECT_EQ(even.lines[0], "one two three");
  EXPECT_EQ(even.lines[1], "four five six");
}

}  // namespace
}  // namespace fenomen
