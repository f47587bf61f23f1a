#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/MotionMeter.h"
#include "platform/sdl/RendererProbe.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace fenomen {

class DialogReview;
class Engine;
class NotifySendDisplay;
class SdlAudio;
class SdlHaptics;
class SdlRenderer;
class SdlSession;
class StoredNotifications;

struct WindowOptions {
  int width = 540;  // portrait, half the canvas
  int height = 960;
  std::string title = "Fenomen";
  bool exitAfterFirstFrame = false;  // for measuring start-up
  // What RendererProbe found; the offscreen and dummy drivers always draw
  // in software.
  WindowRenderer renderer = WindowRenderer::Accelerated;
  std::string rendererWhy;  // for the log
};

// The desktop front end: a resizable window showing the canvas letterboxed,
// mouse and touch taps and typed text turned into the engine's input (in
// canvas units), sound, haptics and the frame loop. Escape and the back key
// press the back target of the panel in front; with none, they quit. A still
// screen is not redrawn: the loop then sleeps until an event comes or a tenth
// of a second passes (game time keeps running, so clocks and timers still
// move). While the picture only creeps, the loop runs at MotionMeter::kSlowFps.
class SdlFrontEnd {
 public:
  static constexpr std::uint32_t kIdleWaitMs = 100;
  static constexpr double kFps = 60;

  SdlFrontEnd(Engine& engine, std::filesystem::path assetsDir);
  // Unplugs itself from the engine.
  ~SdlFrontEnd();
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  // Opens the window and its renderer (software, with SDL's framebuffer
  // acceleration off, under the offscreen and dummy video drivers or when
  // asked; else accelerated with vsync when there is one) and
  // plugs drawing, sound, haptics, desktop notifications (notify-send) and
  // the rating dialog as the review flow into the engine. Without a sound device
  // the engine keeps its silent output. False, with Error(), when no window
  // can be made.
  bool Open(const WindowOptions& options);
  const std::string& Error() const { return error_; }

  // Runs frames until the game or the player quits, then Engine::Quit().
  // Returns the process exit code.
  int Run();
  // One turn of the loop without waiting: queued events, one frame of `dt`
  // seconds, the text input state brought in line with the focused field.
  void Step(double dt);
  // Handles every queued SDL event.
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);

  SdlRenderer& Renderer() { return *drawer_; }
  SDL_Window* Window() const { return window_; }
  SdlAudio& Audio() { return *audio_; }
  bool Vsync() const { return vsync_; }
  bool TextInputOn() const { return textInput_; }
  // When the first frame was presented (wall clock, ns since 1970), or 0.
  std::int64_t FirstFrameUnixNs() const { return firstFrameUnixNs_; }
  // The canvas placement in the window's pixels.
  Letterbox CurrentLetterbox() const;

 private:
  void Press(Vec2 pixels);
  void Release(Vec2 pixels);
  void Move(Vec2 pixels);
  Vec2 WindowToPixels(int x, int y) const;
  void UpdateScreenSize();
  void SyncTextInput();
  // Sleeps until an event comes (handling it) or `ms` pass.
  void WaitForEvent(std::uint32_t ms);

  Engine& engine_;
  std::filesystem::path assetsDir_;
  std::string error_;
  bool exitAfterFirstFrame_ = false;
  std::unique_ptr<SdlSession> video_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> drawer_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<SdlHaptics> haptics_;
  std::unique_ptr<NotifySendDisplay> notifyDisplay_;
  std::unique_ptr<StoredNotifications> notifications_;
  std::unique_ptr<DialogReview> review_;
  MotionMeter meter_;
  bool vsync_ = false;
  bool nativeWait_ = false;  // the video driver can sleep until an event
  bool textInput_ = false;
  bool pointerDown_ = false;
  std::int64_t finger_ = -1;  // the touch that presses, while one does
  std::int64_t firstFrameUnixNs_ = 0;
};

}  // namespace fenomen
