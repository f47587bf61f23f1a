/*
 * Checks how the renderer probe picks software or GPU drawing: from an OpenGL renderer name alone,
 * from the name a child process reports, and from a headless video driver. The child test reads
 * this process's own memory map before and after asking, so a library loaded here by mistake shows
 * up.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/sdl/RendererProbe.h"
#include "platform/sdl/SdlFixture.h"

namespace fenomen {
namespace {

// Linux lists each file mapped into the process in this map, so a loaded driver or LLVM library
// appears by its file name.
bool OpenGlLoadedHere() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("libLLVM") != std::string::npos || line.find("_dri.so") != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(RendererProbeTest, SoftwareRasterisersAreToldFromGpusByTheirOpenGlRendererName) {
  struct Case {
    const char* glRenderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer (swrast)", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      // A real GPU whose driver is built with LLVM.
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RendererProbe::IsSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
  }
}

TEST(RendererProbeTest, TheOpenGlRendererIsLearntInAChildWithoutLoadingOpenGlHere) {
  // Had an earlier step already mapped these libraries, the same check at the end would say
  // nothing about the probe, so the test stops here.
  ASSERT_FALSE(OpenGlLoadedHere());
  // The offscreen driver reaches OpenGL through EGL; here that is Mesa's.
  test::ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  const std::string name = RendererProbe::AskOpenGlInChild();
  if (name.empty()) GTEST_SKIP() << "no OpenGL on this machine";
  EXPECT_TRUE(RendererProbe::IsSoftwareRasteriser(name)) << name;
  EXPECT_FALSE(OpenGlLoadedHere());
}

TEST(RendererProbeTest, UnderAHeadlessVideoDriverTheWindowDrawsInSoftwareWithoutAsking) {
  test::ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  RendererProbe probe = RendererProbe::Start();
  std::string why;
  EXPECT_EQ(probe.Result(&why), WindowRenderer::Software);
  EXPECT_EQ(why, "headless video driver");
}

}  // namespace
}  // namespace fenomen
