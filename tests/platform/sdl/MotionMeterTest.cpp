#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/DrawOps.h"
#include "platform/sdl/FrameDiff.h"
#include "platform/sdl/MotionMeter.h"

namespace fenomen {
namespace {

// A picture with one piece at `x`, and the frame before it.
class Film {
 public:
  // The next frame, the piece `step` pixels further; how it changed.
  const FrameDiff& Next(int step) {
    DrawOps before = Frame(x_);
    x_ += step;
    diff_.Compare(before, Frame(x_));
    return diff_;
  }

 private:
  static DrawOps Frame(int x) {
    DrawOps ops;
    ops.Reset(540, 960);
    ops.Clear({0, 0, 0, 255});
    ops.Copy(nullptr, 1, {0, 0, 40, 40}, {x, 100, 40, 40}, {255, 255, 255, 255});
    return ops;
  }

  int x_ = 100;
  FrameDiff diff_;
};

// Runs `seconds` of frames at `fps`, the piece moving at `speed` pixels a
// second in whole-pixel steps, as a snapped picture does.
void Play(MotionMeter& meter, Film& film, double fps, double seconds, double speed) {
  const FrameDiff unchanged;
  const int frames = static_cast<int>(seconds * fps + 0.5);
  for (int i = 1; i <= frames; ++i) {
    const int step = static_cast<int>(speed * i / fps) - static_cast<int>(speed * (i - 1) / fps);
    meter.Frame(1 / fps, step > 0, step > 0 ? film.Next(step) : unchanged);
  }
}

FrameDiff AnyChangeOfLook() {
  FrameDiff change;
  change.Everything();
  return change;
}

TEST(MotionMeterTest, TheLoopSlowsOnlyWhileEveryPieceCreepsSlowerThanAPixelASlowFrame) {
  struct Case {
    const char* what;
    double speed;  // pixels a second, at 60 frames a second
    bool slow;
  };
  const Case cases[] = {
      {"still", 0, true},
      {"a bob, 7 pixels a second", 7, true},
      {"15 pixels a second", 15, true},
      {"30 pixels a second", 30, false},
      {"a slide, 240 pixels a second", 240, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MotionMeter meter;
    Film film;
    Play(meter, film, 60, 2, c.speed);
    EXPECT_EQ(meter.Slow(), c.slow);
  }
}

TEST(MotionMeterTest, AJumpAChangeOrInputBringsTheFullRateBackAtOnceForAWhile) {
  struct Case {
    const char* what;
    void (*event)(MotionMeter&, Film&);
  };
  const Case cases[] = {
      {"a jump of three pixels",
       [](MotionMeter& m, Film& f) { m.Frame(1 / MotionMeter::kSlowFps, true, f.Next(3)); }},
      {"a piece changing its look in two frames running",
       [](MotionMeter& m, Film&) {
         const FrameDiff reshaped = AnyChangeOfLook();
         m.Frame(1 / MotionMeter::kSlowFps, true, reshaped);
         m.Frame(1 / MotionMeter::kSlowFps, true, reshaped);
       }},
      {"a tap", [](MotionMeter& m, Film&) { m.Wake(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MotionMeter meter;
    Film film;
    Play(meter, film, 60, 1, 10);
    ASSERT_TRUE(meter.Slow());
    c.event(meter, film);
    EXPECT_FALSE(meter.Slow());
    // Calm again for less than the window: still at the full rate.
    Play(meter, film, 60, MotionMeter::kWindow * 0.8, 0);
    EXPECT_FALSE(meter.Slow());
    Play(meter, film, 60, MotionMeter::kWindow * 0.4, 0);
    EXPECT_TRUE(meter.Slow());
  }
}

TEST(MotionMeterTest, TheSlowRateFollowsTheFastestCreepSoEachFrameStepsAPixelAtMost) {
  struct Case {
    const char* what;
    double speed;  // pixels a second
    double fps;    // the slow rate it settles at
  };
  const Case cases[] = {
      {"still", 0, MotionMeter::kSlowestFps},
      {"a bob, 4 pixels a second", 4, MotionMeter::kSlowestFps},
      {"9 pixels a second", 9, 14},
      {"15 pixels a second", 15, MotionMeter::kSlowFps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MotionMeter meter;
    Film film;
    Play(meter, film, 60, 1, c.speed);
    ASSERT_TRUE(meter.Slow());
    // At the rate it asks for, for a while: it keeps asking for about it.
    for (int second = 0; second < 3; ++second)
      Play(meter, film, meter.SlowFps(), 1, c.speed);
    EXPECT_TRUE(meter.Slow());
    EXPECT_NEAR(meter.SlowFps(), c.fps, 2);
    EXPECT_GE(meter.SlowFps(), c.speed) << "more than a pixel a frame";
  }
}

TEST(MotionMeterTest, AChangeOfLookLeavesTheSlowRateWhereTheCreepingNeedsIt) {
  MotionMeter meter;
  Film film;
  Play(meter, film, 60, 1, 12);
  ASSERT_TRUE(meter.Slow());
  const double fps = meter.SlowFps();
  ASSERT_GE(fps, 12);
  // A countdown's next second starts the pieces' counts again; the creeping
  // goes on at its speed, so the rate must not drop below it.
  const FrameDiff reshaped = AnyChangeOfLook();
  meter.Frame(1 / fps, true, reshaped);
  EXPECT_GE(meter.SlowFps(), 12);
}

TEST(MotionMeterTest, ABlinkAtTheSlowRateKeepsIt) {
  MotionMeter meter;
  Film film;
  Play(meter, film, 60, 1, 0);
  ASSERT_TRUE(meter.Slow());
  const FrameDiff reshaped = AnyChangeOfLook();
  const FrameDiff unchanged;
  const double frame = 1 / MotionMeter::kSlowFps;
  for (int blink = 0; blink < 3; ++blink) {
    // The eyelid shows for two slow frames, then goes: two changes of look
    // with a still frame between them.
    meter.Frame(frame, true, reshaped);
    meter.Frame(frame, false, unchanged);
    meter.Frame(frame, true, reshaped);
    EXPECT_TRUE(meter.Slow());
    Play(meter, film, MotionMeter::kSlowFps, 1, 10);
  }
  // A fade at the slow rate changes its look in frames running, at the
  // slowest rate too.
  for (const double fps : {MotionMeter::kSlowFps, MotionMeter::kSlowestFps}) {
    SCOPED_TRACE(fps);
    Play(meter, film, 60, 1, 0);
    ASSERT_TRUE(meter.Slow());
    meter.Frame(1 / fps, true, reshaped);
    meter.Frame(1 / fps, true, reshaped);
    EXPECT_FALSE(meter.Slow());
  }
}

TEST(MotionMeterTest, ACountdownTickingAndATurnedPieceCreepingKeepTheSlowRate) {
  MotionMeter meter;
  Film film;
  Play(meter, film, 60, 1, 0);
  ASSERT_TRUE(meter.Slow());
  const FrameDiff reshaped = AnyChangeOfLook();
  for (int second = 0; second < 3; ++second) {
    // Its next second, then creeping, now and then a turn's step and a
    // pixel of place together.
    meter.Frame(1 / MotionMeter::kSlowFps, true, reshaped);
    EXPECT_TRUE(meter.Slow());
    meter.Frame(1 / MotionMeter::kSlowFps, true, film.Next(2));
    Play(meter, film, MotionMeter::kSlowFps, 0.9, 10);
    EXPECT_TRUE(meter.Slow());
  }
}

TEST(MotionMeterTest, AtTheSlowRateACreepKeepsItAndAFasterMoveEndsIt) {
  MotionMeter meter;
  Film film;
  Play(meter, film, 60, 1, 0);
  ASSERT_TRUE(meter.Slow());
  // Under a pixel a frame: the same steps the full rate would show.
  Play(meter, film, MotionMeter::kSlowFps, 3, 15);
  EXPECT_TRUE(meter.Slow());
  // 30 pixels a second: steps of two pixels show up at once.
  Play(meter, film, MotionMeter::kSlowFps, 0.2, 30);
  EXPECT_FALSE(meter.Slow());
}

}  // namespace
}  // namespace fenomen
