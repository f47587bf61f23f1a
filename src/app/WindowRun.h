#pragma once

#include <iosfwd>

namespace fenomen {

struct AppOptions;

struct WindowRunOptions {
  bool exitAfterFirstFrame = false;  // quit once the first frame is shown
};

// Plays the game in a desktop window from scene 0 until the player quits.
// Returns the process exit code.
int RunWindowGame(const AppOptions& options, const WindowRunOptions& window, std::ostream& out,
                  std::ostream& err);

}  // namespace fenomen
