/*
 * Picks the window's renderer in two steps, so that a child process can work while the caller goes
 * on. Start settles the choice from the environment or the device nodes, or else forks through
 * Ask; Result then collects the child's answer from a pipe and judges the name. Ask sets child_
 * and answer_ together, and Collect or a move clears them together, so a child_ above 0 means an
 * answer is still to be read. Without an answer the choice stays Accelerated.
 */
#include "platform/sdl/RendererProbe.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fenomen {

namespace {

// Desktop Linux: Mesa's software rasterisers live there.
#if defined(__linux__) && !defined(__ANDROID__)
#define FENOMEN_PROBE_OPENGL 1
#endif

bool HeadlessVideo() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver == nullptr) return false;
  const std::string_view d(driver);
  return d == "offscreen" || d == "dummy";
}

#ifdef FENOMEN_PROBE_OPENGL
// A GPU shows up as a device node; without one, any OpenGL draws on the CPU.
bool GpuDevicePresent() {
  std::error_code error;
  if (std::filesystem::exists("/dev/nvidia0", error)) return true;
  // When the directory cannot be opened, the iterator starts at its end: the loop is skipped and
  // no GPU is reported.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("renderD") || name.starts_with("card")) return true;
  }
  return false;
}

// Forking is only safe while this process has a single thread.
bool SingleThreaded() {
  std::error_code error;
  int threads = 0;
  // The directory has one entry per thread. A listing that fails counts as more than one thread,
  // so nothing is forked.
  for (auto it = std::filesystem::directory_iterator("/proc/self/task", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    ++threads;
  }
  return !error && threads == 1;
}

// glGetString(GL_RENDERER), without needing OpenGL's headers.
constexpr unsigned kGlRenderer = 0x1F01;
using GlGetString = const unsigned char* (*)(unsigned);

// In the child: the OpenGL renderer's name, or empty.
std::string OpenGlRendererHere() {
  std::string name;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return name;
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window != nullptr) {
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
      auto get = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
      if (get != nullptr) {
        if (const unsigned char* text = get(kGlRenderer)) {
          name = reinterpret_cast<const char*>(text);
        }
      }
      SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
  }
  SDL_Quit();
  return name;
}
#endif

}  // namespace

bool RendererProbe::IsSoftwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  // Taken as unsigned char because tolower is undefined for negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const std::string_view name : {"llvmpipe", "softpipe", "swrast"}) {
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}

RendererProbe RendererProbe::Start() {
  RendererProbe probe;
  if (HeadlessVideo()) {
    probe.decided_ = WindowRenderer::Software;
    probe.why_ = "headless video driver";
    return probe;
  }
  // The user's own choice goes first: decided_ stays Accelerated and no child is started.
  if (const char* chosen = std::getenv("SDL_RENDER_DRIVER"); chosen != nullptr && *chosen) {
    probe.why_ = "SDL_RENDER_DRIVER is set";
    return probe;
  }
#ifdef FENOMEN_PROBE_OPENGL
  if (!GpuDevicePresent()) {
    probe.decided_ = WindowRenderer::Software;
    probe.why_ = "no GPU device";
    return probe;
  }
  if (!probe.Ask()) probe.why_ = "the OpenGL renderer was not asked for";
#else
  probe.why_ = "accelerated by default";
#endif
  return probe;
}

RendererProbe::RendererProbe(RendererProbe&& other) noexcept
    : decided_(other.decided_),
      why_(std::move(other.why_)),
      child_(other.child_),
      answer_(other.answer_) {
  // The emptied source must not kill the child or close the pipe when it is destroyed.
  other.child_ = -1;
  other.answer_ = -1;
}

RendererProbe::~RendererProbe() {
  if (child_ > 0) {
    // Killed first, or waitpid could block until the child ends by itself; the wait then keeps it
    // from staying a zombie.
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (answer_ >= 0) close(answer_);
}

// Call it only after Ask returned true: with child_ at -1, the kill below would go to every
// process this one may signal.
std::string RendererProbe::Collect() {
  std::string name;
  // One deadline for the whole answer: a name arriving in several reads shares the 3000 ms instead
  // of starting them again each time.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
  bool ended = false;
  while (!ended) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          until - std::chrono::steady_clock::now())
                          .count();
    pollfd p{answer_, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buffer[256];
    const ssize_t n = read(answer_, buffer, sizeof buffer);
    if (n > 0) {
      name.append(buffer, static_cast<std::size_t>(n));
    } else {
      ended = true;  // the child closed its end
    }
  }
  if (!ended) {
    kill(child_, SIGKILL);
    // Part of a name is no answer: cut before "llvmpipe" is complete, it would pass for a real
    // GPU.
    name.clear();
  }
  waitpid(child_, nullptr, 0);
  child_ = -1;
  close(answer_);
  answer_ = -1;
  return name;
}

WindowRenderer RendererProbe::Result(std::string* why) {
  if (child_ > 0) {
    const std::string name = Collect();
    if (name.empty()) {
      why_ = "no answer on the OpenGL renderer";
    } else {
      decided_ =
          IsSoftwareRasteriser(name) ? WindowRenderer::Software : WindowRenderer::Accelerated;
      why_ = "OpenGL is " + name;
    }
  }
  if (why != nullptr) *why = why_;
  return decided_;
}

std::string RendererProbe::AskOpenGlInChild() {
  RendererProbe probe;
  return probe.Ask() ? probe.Collect() : std::string();
}

bool RendererProbe::Ask() {
#ifdef FENOMEN_PROBE_OPENGL
  int fds[2];
  if (!SingleThreaded() || pipe2(fds, O_CLOEXEC) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // Drivers may talk on the terminal; the child only answers.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    const std::string name = OpenGlRendererHere();
    [[maybe_unused]] const ssize_t written = write(fds[1], name.data(), name.size());
    // Unlike exit, this skips the exit handlers and stdio buffers copied from the parent, which
    // would otherwise run or be written out twice.
    _exit(0);
  }
  // The parent must drop its copy of the write end: while one is open, read never reports the end
  // of the answer and Collect would wait until its deadline.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return false;
  }
  child_ = pid;
  answer_ = fds[0];
  return true;
#else
  return false;
#endif
}

}  // namespace fenomen
