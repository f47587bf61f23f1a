#pragma once

#include <iosfwd>

namespace fenomen {

struct AppOptions;

// Plays the game without a window from scene 0 for a few seconds of game time
// and prints where it stands (`fenomen --headless`, for machines without a
// display).
int RunHeadlessGame(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace fenomen
