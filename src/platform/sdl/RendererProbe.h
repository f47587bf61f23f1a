#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace fenomen {

enum class WindowRenderer { Accelerated, Software };

// Finds out which renderer the window should have. Where the only OpenGL is
// a software rasteriser (llvmpipe, softpipe, swrast), SDL's own software
// renderer draws the same picture without loading LLVM (some 55 MB) and its
// dozens of threads; a real GPU keeps the accelerated renderer. The OpenGL
// renderer is asked for in a child process, so that this process never
// loads OpenGL just to learn it should not.
class RendererProbe {
 public:
  // How long Result() waits for the child's answer.
  static constexpr int kAnswerWaitMs = 3000;

  // Starts finding out. It may fork: call it before any thread starts.
  static RendererProbe Start();
  ~RendererProbe();
  RendererProbe(RendererProbe&& other) noexcept;
  RendererProbe& operator=(RendererProbe&&) = delete;
  RendererProbe(const RendererProbe&) = delete;
  RendererProbe& operator=(const RendererProbe&) = delete;

  // The renderer to use, waiting for the child if one runs. `why` says how
  // it was decided, for the log.
  WindowRenderer Result(std::string* why);

  // The OpenGL renderer named `glRenderer` (GL_RENDERER) draws on the CPU.
  static bool IsSoftwareRasteriser(std::string_view glRenderer);
  // The OpenGL renderer's name, learnt in a child process: empty when there
  // is no OpenGL (or the child gave no answer in time).
  static std::string AskOpenGlInChild();

 private:
  RendererProbe() = default;
  // Starts the child that asks OpenGL; false when it cannot be started.
  bool Ask();
  // Reads the child's answer and reaps it.
  std::string Collect();

  WindowRenderer decided_ = WindowRenderer::Accelerated;
  std::string why_;
  pid_t child_ = -1;
  int answer_ = -1;  // the read end of the child's pipe
};

}  // namespace fenomen
