#include "platform/sdl/SdlFrontEnd.h"

#include <SDL.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/PrefStore.h"
#include "platform/core/SilentAudio.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/MotionMeter.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlHaptics.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/services/DialogReview.h"
#include "platform/services/NotifySendDisplay.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/StoredNotifications.h"

namespace fenomen {

SdlFrontEnd::SdlFrontEnd(Engine& engine, std::filesystem::path assetsDir)
    : engine_(engine), assetsDir_(std::move(assetsDir)) {}

SdlFrontEnd::~SdlFrontEnd() {
  engine_.SetDrawer(nullptr);
  if (audio_ != nullptr && audio_->Available()) engine_.Services().SetAudio(nullptr);
  if (haptics_ != nullptr) engine_.Services().SetHaptics(nullptr);
  if (notifications_ != nullptr) engine_.Services().SetNotifications(nullptr);
  review_.reset();  // unplugs itself
  if (textInput_) SDL_StopTextInput();
  // The window goes first: closing the sound device takes a few tens of
  // milliseconds, and the player should not watch a frozen window meanwhile.
  drawer_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  haptics_.reset();
  audio_.reset();
  video_.reset();
}

bool SdlFrontEnd::Open(const WindowOptions& options) {
  exitAfterFirstFrame_ = options.exitAfterFirstFrame;
  // A click that brings the window forward is a click too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  video_ = std::make_unique<SdlSession>(SDL_INIT_VIDEO);
  if (!video_->Ok()) {
    error_ = fmt::format("no display: {}", SDL_GetError());
    return false;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    error_ = fmt::format("cannot open a window: {}", SDL_GetError());
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool headless = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                              std::strcmp(driver, "dummy") == 0);
  nativeWait_ = !headless;
  if (!headless && options.renderer == WindowRenderer::Accelerated) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (renderer_ == nullptr) {
    // Else SDL would keep the window's pixels in an OpenGL texture, which is
    // what the software renderer is there to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    error_ = fmt::format("cannot draw in the window: {}", SDL_GetError());
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    // The software renderer claims vsync but does not wait for the display.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
             (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    engine_.GetLog().Debug("window: {} video, {} renderer{}{}", driver ? driver : "?", info.name,
                           vsync_ ? " with vsync" : "",
                           options.rendererWhy.empty() ? "" : " (" + options.rendererWhy + ")");
  }
  // Motion matters only while a press drags (it would only wake the loop
  // otherwise): it is switched on with a press and off with its release.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
  // SDL starts with text input on; it follows the focused field instead.
  SDL_StopTextInput();
  textInput_ = false;

  drawer_ = std::make_unique<SdlRenderer>(renderer_, assetsDir_, engine_.GetLog());
  audio_ = std::make_unique<SdlAudio>(engine_.GetLog());
  haptics_ = std::make_unique<SdlHaptics>(engine_.GetLog());
  engine_.SetDrawer(drawer_.get());
  if (audio_->Available()) {
    engine_.Services().SetAudio(audio_.get());
  } else if (auto* silent = dynamic_cast<SilentAudio*>(&engine_.Services().Audio())) {
    silent->clips = SdlAudio::ClipNames();  // the game may still ask what exists
  }
  engine_.Services().SetHaptics(haptics_.get());
  notifyDisplay_ = std::make_unique<NotifySendDisplay>(engine_.GetLog());
  notifications_ = std::make_unique<StoredNotifications>(engine_.Config().dataDir, engine_.GetLog(),
                                                         notifyDisplay_.get());
  // On the desktop reminders also come while the game is closed.
  notifications_->UseTimers(engine_.Services().Queue());
  engine_.Services().SetNotifications(notifications_.get());
  review_ = std::make_unique<DialogReview>(engine_);
  engine_.Services().SetReview(review_.get());
  UpdateScreenSize();
  return true;
}

Letterbox SdlFrontEnd::CurrentLetterbox() const {
  return drawer_->CurrentLetterbox();
}

void SdlFrontEnd::UpdateScreenSize() {
  const Letterbox box = CurrentLetterbox();
  engine_.SetScreenSize(
      {static_cast<float>(box.PixelWidth()), static_cast<float>(box.PixelHeight())});
  drawer_->Invalidate();
}

Vec2 SdlFrontEnd::WindowToPixels(int x, int y) const {
  // Window coordinates and drawable pixels differ on high-density screens.
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const Letterbox box = CurrentLetterbox();
  const float kx = ww > 0 ? static_cast<float>(box.PixelWidth()) / static_cast<float>(ww) : 1;
  const float ky = wh > 0 ? static_cast<float>(box.PixelHeight()) / static_cast<float>(wh) : 1;
  return {(static_cast<float>(x) + 0.5f) * kx, (static_cast<float>(y) + 0.5f) * ky};
}

void SdlFrontEnd::Press(Vec2 pixels) {
  const Letterbox box = CurrentLetterbox();
  if (!box.OnCanvas(pixels)) return;  // a tap on a bar reaches nothing
  pointerDown_ = true;
  SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
  SDL_EventState(SDL_FINGERMOTION, SDL_ENABLE);
  engine_.GetInput().PointerDown(box.ToCanvas(pixels));
}

void SdlFrontEnd::Move(Vec2 pixels) {
  if (!pointerDown_) return;
  engine_.GetInput().PointerMove(CurrentLetterbox().ToCanvas(pixels));
}

void SdlFrontEnd::Release(Vec2 pixels) {
  if (!pointerDown_) return;
  pointerDown_ = false;
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
  engine_.GetInput().PointerUp(CurrentLetterbox().ToCanvas(pixels));
}

void SdlFrontEnd::HandleEvent(const SDL_Event& event) {
  Input& input = engine_.GetInput();
  switch (event.type) {
    case SDL_QUIT:
      engine_.RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          engine_.RequestQuit();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateScreenSize();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          drawer_->Invalidate();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The player may not come back: make what is saved durable now.
          engine_.Store().Checkpoint();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if ((event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) &&
          event.key.repeat == 0) {
        // A panel's back target takes it; on a plain screen it quits (Step).
        input.KeyBack();
      } else if (event.key.keysym.sym == SDLK_BACKSPACE) {
        input.KeyBackspace();
      } else if ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
                 event.key.repeat == 0) {
        input.KeyEnter();
      } else if (event.key.repeat == 0) {
        // Other keys by name ("F1", "Space"), for the game to poll.
        input.KeyDown(SDL_GetKeyName(event.key.keysym.sym));
      }
      break;
    case SDL_TEXTINPUT:
      input.TextEntered(event.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        Press(WindowToPixels(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        Release(WindowToPixels(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        Move(WindowToPixels(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which != SDL_TOUCH_MOUSEID && event.wheel.y != 0) {
        const int notches =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        input.Wheel(static_cast<float>(notches));
      }
      break;
    case SDL_FINGERMOTION:
      if (event.tfinger.fingerId == finger_) {
        const Letterbox box = CurrentLetterbox();
        Move({event.tfinger.x * static_cast<float>(box.PixelWidth()),
              event.tfinger.y * static_cast<float>(box.PixelHeight())});
      }
      break;
    case SDL_FINGERDOWN:
      if (finger_ < 0) {
        const Letterbox box = CurrentLetterbox();
        finger_ = event.tfinger.fingerId;
        Press({event.tfinger.x * static_cast<float>(box.PixelWidth()),
               event.tfinger.y * static_cast<float>(box.PixelHeight())});
      }
      break;
    case SDL_FINGERUP:
      if (event.tfinger.fingerId == finger_) {
        const Letterbox box = CurrentLetterbox();
        finger_ = -1;
        Release({event.tfinger.x * static_cast<float>(box.PixelWidth()),
                 event.tfinger.y * static_cast<float>(box.PixelHeight())});
      }
      break;
    default:
      break;
  }
}

void SdlFrontEnd::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    HandleEvent(event);
    meter_.Wake();
  }
}

void SdlFrontEnd::SyncTextInput() {
  const bool wanted = engine_.GetInput().Focused() != nullptr;
  if (wanted == textInput_) return;
  if (wanted) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
  textInput_ = wanted;
}

void SdlFrontEnd::WaitForEvent(std::uint32_t ms) {
  SDL_Event event;
  if (nativeWait_) {
    if (SDL_WaitEventTimeout(&event, static_cast<int>(ms)) != 0) {
      HandleEvent(event);
      meter_.Wake();
    }
    return;
  }
  // Without a native wait SDL polls every millisecond; a still screen under
  // the offscreen driver looks every 25 ms instead.
  constexpr std::uint32_t kLookEveryMs = 25;
  const std::uint64_t until = SDL_GetTicks64() + ms;
  for (;;) {
    SDL_PumpEvents();
    if (SDL_PollEvent(&event) != 0) {
      HandleEvent(event);
      meter_.Wake();
      return;
    }
    const std::uint64_t now = SDL_GetTicks64();
    if (now >= until) return;
    SDL_Delay(static_cast<std::uint32_t>(std::min<std::uint64_t>(kLookEveryMs, until - now)));
  }
}

void SdlFrontEnd::Step(double dt) {
  PumpEvents();
  engine_.Frame(dt);
  if (engine_.GetInput().BackWentUntaken()) engine_.RequestQuit();
  audio_->Update();
  SyncTextInput();
}

int SdlFrontEnd::Run() {
  FramePacer pacer;
  const std::uint64_t opened = SDL_GetTicks64();
  while (!engine_.QuitRequested()) {
    if (!engine_.IsBusy()) {
      // Nothing moves: sleep until something happens, but not so long that
      // game time stalls.
      WaitForEvent(kIdleWaitMs);
    }
    if (engine_.QuitRequested()) break;
    const int drawnBefore = drawer_->DrawnFrames();
    const double dt = pacer.NextFrame();
    Step(dt);
    const bool presented = drawer_->DrawnFrames() != drawnBefore;
    meter_.Frame(dt, presented, drawer_->LastChange());
    const bool slow = meter_.Slow();
    pacer.SetFps(slow ? meter_.SlowFps() : kFps);
    if (presented && firstFrameUnixNs_ == 0) {
      firstFrameUnixNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
      engine_.GetLog().Debug("window: first frame {} ms after the window opened",
                             SDL_GetTicks64() - opened);
      if (exitAfterFirstFrame_) engine_.RequestQuit();
    }
    // Vsync paces a presented frame at the full rate; anything else is held
    // to the rate, waking for input.
    if (slow || !(presented && vsync_)) {
      const double left = pacer.SecondsLeft();
      // Sleeps come in whole milliseconds, and may run one over.
      if (left > 0.001) WaitForEvent(static_cast<std::uint32_t>(left * 1000));
    }
  }
  engine_.Quit();
  return 0;
}

}  // namespace fenomen
