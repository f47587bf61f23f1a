/*
 * Drives an engine and its SDL front end through SDL's event queue instead of handing input to the
 * engine directly. A test calls Open first, pushes events, lets Step or Run take them in, and then
 * checks the scene, the input state, the log or the recorder's journal. A pushed event has no
 * effect until that next step. Clicks are mostly given as canvas points, which the current
 * letterbox turns into window pixels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputField.h"
#include "platform/core/SilentAudio.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlFixture.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/services/PlatformServices.h"
#include "support/Recorder.h"

namespace fenomen {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

constexpr double kFrame = 1.0 / 60.0;

// A real window (under the offscreen video driver) 800 x 960: the canvas is
// scaled by 0.5 and has 130-pixel bars left and right.
class FrontEndTest : public ::testing::Test {
 protected:
  // Called by each test and not from SetUp, so that a test can change the environment before the
  // front end opens.
  void Open(int scene = 1) {
    test::RegisterSdlFixtureTypes(registry_);
    engine_ = std::make_unique<Engine>(registry_,
                                       EngineConfig{test::SdlFixtures(), dir_.Path(), 1, false});
    engine_->GetLog().SetEchoLevel(LogLevel::Error);
    front_ = std::make_unique<SdlFrontEnd>(*engine_, test::SdlFixtures());
    WindowOptions options;
    options.width = 800;
    options.height = 960;
    ASSERT_TRUE(front_->Open(options)) << front_->Error();
    ASSERT_TRUE(engine_->LoadSceneList(test::SdlFixtures() / "scenes.json"));
    ASSERT_TRUE(engine_->LoadSceneNow(scene));
    // Pumping first brings waiting window events into the queue, where the flush can remove them.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own start-up events
    front_->Step(kFrame);
  }
  void TearDown() override {
    // The front end was built on a reference to the engine, so it goes first. The journal is
    // shared by all tests and is emptied last.
    front_.reset();
    engine_.reset();
    test::Recorder::journal.clear();
  }

  // Window pixels of a canvas point.
  SDL_Point Pixel(Vec2 canvas) const {
    // The canvas origin is the window's centre and y points up: {0, 300} becomes x 400, y 480 -
    // 150 = 330.
    const Vec2 p = front_->CurrentLetterbox().ToPixels(canvas);
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }
  void PushMouse(Uint32 type, SDL_Point at) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(front_->Window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void Click(SDL_Point at) {
    // Both events are queued before the step, so press and release arrive in the same frame.
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    PushMouse(SDL_MOUSEBUTTONUP, at);
    front_->Step(kFrame);
  }
  void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(front_->Window());
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // What a keyboard or an input method delivers.
  bool PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(front_->Window());
    // The event starts zeroed and its last byte is never written, so the text stays terminated; a
    // longer string is cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return SDL_PushEvent(&e) == 1;
  }
  bool Active(const char* path) {
    // A path that finds no object counts as inactive.
    ViewObject* o = engine_->FindPath(path);
    return o != nullptr && o->ActiveSelf();
  }

  // Declared before the engine and front end, so these settings are in place when the window opens
  // and outlast both objects.
  test::ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
  test::ScopedEnv noGl_{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
  test::TempDir dir_;
  Registry registry_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<SdlFrontEnd> front_;
};

TEST_F(FrontEndTest, AMouseClickReachesTheButtonUnderItAndBarsReachNothing) {
  Open();
  EXPECT_EQ(engine_->ScreenSize().x, 800);
  EXPECT_EQ(engine_->ScreenSize().y, 960);
  EXPECT_EQ(front_->Renderer().DrawnFrames(), 1);

  // "Wide" runs past both canvas edges; on a bar the tap still misses it.
  const SDL_Point wide = Pixel({0, -700});
  // The canvas spans window x 130 to 670: 20 and 790 are on the bars, while 140 is 10 pixels
  // inside, at canvas x -520.
  Click({20, wide.y});
  Click({790, wide.y});
  EXPECT_FALSE(Active("/Canvas/WideHit"));
  Click({140, wide.y});
  EXPECT_TRUE(Active("/Canvas/WideHit"));

  // A press that leaves the button before the release is no click.
  PushMouse(SDL_MOUSEBUTTONDOWN, Pixel({0, 300}));
  PushMouse(SDL_MOUSEBUTTONUP, Pixel({0, 0}));
  front_->Step(kFrame);
  EXPECT_FALSE(Active("/Canvas/Done"));
  // Another point of the same button, 75 pixels right of the press above and 25 higher.
  Click(Pixel({150, 350}));
  EXPECT_TRUE(Active("/Canvas/Done"));
}

TEST_F(FrontEndTest, TouchUsesNormalisedWindowCoordinates) {
  Open();
  SDL_Event e{};
  // The fractions cover the whole window, bars included: 0.5 * 800 = 400 and 330 / 960 * 960 =
  // 330, the pixel of canvas point {0, 300}. One event serves for down and up, so the finger's ids
  // match.
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.5f;                        // the canvas centre column
  e.tfinger.y = (480.0f - 150.0f) / 960.0f;  // canvas y 300
  e.type = SDL_FINGERDOWN;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  e.type = SDL_FINGERUP;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  front_->Step(kFrame);
  EXPECT_TRUE(Active("/Canvas/Done"));
}

TEST_F(FrontEndTest, TypedTextReachesTheFocusedFieldWithinItsLimit) {
  Open();
  auto* field = engine_->FindPath("/Canvas/Name")->Get<InputField>();
  EXPECT_FALSE(front_->TextInputOn());
  PushText("x");  // no field has the focus: typing goes nowhere
  front_->Step(kFrame);
  EXPECT_EQ(field->text, "");

  Click(Pixel({0, -300}));
  EXPECT_TRUE(field->focused);
  EXPECT_TRUE(front_->TextInputOn());
  ASSERT_TRUE(PushText("Çiğ"));
  // After the three code points of the first text only "d" and "e" fit. The result is 7 bytes
  // long, so the limit can't be counting bytes.
  ASSERT_TRUE(PushText("dem😀x"));
  front_->Step(kFrame);
  EXPECT_EQ(field->text, "Çiğde");  // five code points, the limit

  // Two presses in one step must both count, removing "e" and then "d".
  PushKey(SDLK_BACKSPACE);
  PushKey(SDLK_BACKSPACE);
  front_->Step(kFrame);
  EXPECT_EQ(field->text, "Çiğ");
  ASSERT_TRUE(PushText("😀"));
  front_->Step(kFrame);
  EXPECT_EQ(field->text, "Çiğ😀");

  PushKey(SDLK_RETURN);
  front_->Step(kFrame);
  EXPECT_FALSE(field->focused);
  EXPECT_FALSE(front_->TextInputOn());
  EXPECT_EQ(field->text, "Çiğ😀");
}

TEST_F(FrontEndTest, OtherKeysReachTheGameByName) {
  Open();
  PushKey(SDLK_F1);
  front_->Step(kFrame);
  EXPECT_TRUE(engine_->GetInput().WasKeyPressed("F1"));
  // A press lasts for one step; the next one clears it although no key-up was sent.
  front_->Step(kFrame);
  EXPECT_FALSE(engine_->GetInput().WasKeyPressed("F1"));
}

// Runs the same test for Escape and for SDLK_AC_BACK, which SDL sends for Android's back button.
class FrontEndBackTest : public FrontEndTest, public ::testing::WithParamInterface<SDL_Keycode> {};

TEST_P(FrontEndBackTest, ClosesThePanelInFrontThenQuitsCleanly) {
  Open();
  // Cleared after Open, so that only entries made from here on can satisfy the check below.
  test::Recorder::journal.clear();
  ASSERT_TRUE(Active("/Canvas/Sheet"));
  PushKey(GetParam());
  front_->Step(kFrame);
  EXPECT_FALSE(Active("/Canvas/Sheet")) << "its back target was pressed";
  EXPECT_FALSE(engine_->QuitRequested());
  // Queued before Run, because the test can't push anything once that call has begun.
  PushKey(GetParam());  // nothing left to close
  EXPECT_EQ(front_->Run(), 0);
  EXPECT_TRUE(engine_->QuitRequested());
  EXPECT_THAT(test::Recorder::journal, Contains("probe:OnApplicationQuit"));
}

INSTANTIATE_TEST_SUITE_P(Keys, FrontEndBackTest, ::testing::Values(SDLK_ESCAPE, SDLK_AC_BACK),
                         [](const auto& info) {
                           // GoogleTest puts this in the test's name, which may hold only letters,
                           // digits and underscores.
                           return info.param == SDLK_ESCAPE ? "Escape" : "AcBack";
                         });

TEST_F(FrontEndTest, ClosingTheWindowQuitsCleanly) {
  Open();
  test::Recorder::journal.clear();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  // Pushed by hand, this brings no SDL_QUIT with it, so the front end has to act on the window
  // event itself.
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  e.window.windowID = SDL_GetWindowID(front_->Window());
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  EXPECT_EQ(front_->Run(), 0);
  EXPECT_THAT(test::Recorder::journal, Contains("probe:OnApplicationQuit"));
}

TEST_F(FrontEndTest, WithoutASoundDeviceTheGamePlaysSilentAndSaysSoOnce) {
  // Must be set before Open, which starts the front end's audio.
  test::ScopedEnv driver("SDL_AUDIODRIVER", "nosuchdriver");
  Open();
  EXPECT_FALSE(front_->Audio().Available());
  auto* silent = dynamic_cast<SilentAudio*>(&engine_->Services().Audio());
  ASSERT_NE(silent, nullptr);
  EXPECT_THAT(silent->Clips(), Contains("bgmusic"));
  // The scene's music source asked for its clip; the game keeps running.
  EXPECT_THAT(silent->Played(AudioChannel::Music), Contains("bgmusic"));
  Click(Pixel({0, 300}));
  EXPECT_TRUE(Active("/Canvas/Done"));
  // Counted after the music request and a click, so a message repeated for later sounds would show
  // up here.
  int audioLines = 0;
  for (const std::string& line : engine_->GetLog().Lines()) {
    if (line.find("audio:") != std::string::npos) {
      ++audioLines;
      EXPECT_THAT(line, HasSubstr("silent"));
    }
  }
  EXPECT_EQ(audioLines, 1);
}

}  // namespace
}  // namespace fenomen
