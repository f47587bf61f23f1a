/*
 * Drives a headless game into a failed save and checks the banner that tells the player. The path
 * runs from a full disk in FaultVfs, through a write to the engine's store, to a notice that
 * appears on the next frame, with one line echoed to a temporary file. It then checks that the
 * banner survives a scene change, leaves the controls usable, follows the chosen language and goes
 * away after its time.
 */
#include "platform/core/NoticeBanner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Text.h"
#include "support/FaultVfs.h"
#include "support/RealGame.h"

namespace fenomen {
namespace {

constexpr const char* kDiskFull = "Progress can't be saved right now: the disk is full.";

struct Box {
  float left, right, bottom, top;
};

// Takes the world position as the centre and reaches half the scaled size to each side: at x = 10
// with size 4 and scale 0.5, the box runs from 9 to 11.
Box WorldBox(const ViewObject& o) {
  const Vec2 at = o.WorldPosition();
  const Vec2 scale = o.WorldScale();
  const float w = o.size.x * scale.x / 2;
  const float h = o.size.y * scale.y / 2;
  return {at.x - w, at.x + w, at.y - h, at.y + h};
}

// The comparisons are strict, so boxes that merely share an edge don't overlap.
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

std::string ReadAll(std::FILE* file) {
  // Rewinding flushes what was written and allows the switch from writing to reading.
  std::rewind(file);
  std::string out;
  // The character is kept as an int so that EOF stays distinct from a byte of 0xFF.
  for (int c; (c = std::fgetc(file)) != EOF;)
    out += static_cast<char>(c);
  return out;
}

class NoticeBannerTest : public ::testing::Test {
 protected:
  NoticeBannerTest() : echo_(std::tmpfile()) { Engine().Notices().SetEcho(echo_); }
  ~NoticeBannerTest() override { std::fclose(echo_); }

  fenomen::Engine& Engine() { return game_.Driver().GetEngine(); }
  HeadlessDriver& Driver() { return game_.Driver(); }

  test::FaultVfs vfs_;  // before the game: its store goes through it
  test::RealGame game_;
  std::FILE* echo_;
};

TEST_F(NoticeBannerTest, AWriteFailureDuringPlayIsShownOnceAboveTheGame) {
  ASSERT_TRUE(Driver().Start(0));
  Driver().StepFrames(1);
  ASSERT_TRUE(Engine().LoadSceneNow(5));
  Driver().StepFrames(1);
  EXPECT_EQ(Engine().Notices().Banner(), nullptr);

  // The limit equals what is already used, so the disk can't grow at all. The write to the store
  // then fails, and the frame after it brings up the banner.
  vfs_.LimitDisk(vfs_.DiskUsed());
  Engine().Store().SetInt("Gold", 12345);
  Driver().StepFrames(1);
  ViewObject* banner = Engine().Notices().Banner();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->FindChild("Text")->Get<Text>()->text, kDiskFull);
  EXPECT_EQ(banner->layer, NoticeBanner::kLayer);

  // More failures say nothing new; the banner stays over the next scene.
  Engine().Store().SetInt("Gold", 12400);
  Engine().Store().SetFloat("Follower", 2.5f);
  ASSERT_TRUE(Engine().LoadSceneNow(6));
  Driver().StepFrames(2);
  ASSERT_EQ(Engine().Notices().Banner(), banner);
  EXPECT_EQ(Engine().Notices().Shown(), std::vector<std::string>{kDiskFull});
  EXPECT_EQ(ReadAll(echo_), std::string("fenomen: ") + kDiskFull + "\n");

  // Clear of the choices, and the buttons under it still take taps.
  const Box box = WorldBox(*banner);
  for (const char* tag : {"Right", "Left"}) {
    SCOPED_TRACE(tag);
    ViewObject* choice = Engine().FindWithTag(tag);
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(Overlap(box, WorldBox(*choice)));
  }
  ViewObject* gear = Engine().FindByName("Gear");
  ASSERT_NE(gear, nullptr);
  // The overlap is required, not just tolerated: without it the click below would say nothing
  // about taps passing through the banner.
  ASSERT_TRUE(Overlap(box, WorldBox(*gear)));
  EXPECT_EQ(Driver().Click(gear->Path()).outcome, ClickOutcome::Clicked);

  Driver().StepSeconds(NoticeBanner::kSeconds);
  EXPECT_EQ(Engine().Notices().Banner(), nullptr);
  EXPECT_EQ(Engine().FindByName("NoticeBanner"), nullptr);
}

// The banner speaks the player's language, its reason too; stderr keeps
// the English line.
TEST_F(NoticeBannerTest, TheBannerSaysItInThePlayersLanguage) {
  ASSERT_TRUE(Driver().Start(0));
  Driver().StepFrames(1);
  ASSERT_TRUE(Engine().SelectLanguage("de"));
  vfs_.LimitDisk(vfs_.DiskUsed());
  Engine().Store().SetInt("Gold", 12345);
  Driver().StepFrames(1);
  ViewObject* banner = Engine().Notices().Banner();
  ASSERT_NE(banner, nullptr);
  Text* text = banner->FindChild("Text")->Get<Text>();
  EXPECT_EQ(text->text,
            "Dein Fortschritt kann gerade nicht gespeichert werden: der Speicher ist voll.");
  EXPECT_EQ(ReadAll(echo_), std::string("fenomen: ") + kDiskFull + "\n");
  // The same Text object is read again, so a language change must rewrite a banner that is already
  // up.
  ASSERT_TRUE(Engine().SelectLanguage("fr"));
  EXPECT_EQ(text->text,
            "Ta progression ne peut pas être sauvegardée pour l'instant : le disque est plein.");
}

}  // namespace
}  // namespace fenomen
