#pragma once

namespace fenomen {

class Engine;

// Draws the current tree at the end of a frame (the SDL renderer). Headless
// runs have none.
class FrameDrawer {
 public:
  virtual ~FrameDrawer() = default;
  virtual void Draw(Engine& engine) = 0;
};

}  // namespace fenomen
