#pragma once

#include <iosfwd>
#include <string>

namespace fenomen {

struct AppOptions;
struct AutoplayOptions;

// A picture of the screen where the run ended, `after` seconds of game time
// later (the next level's start has then played out).
struct AutoplayShot {
  std::string out;  // no picture when empty
  double after = 2.0;
};

// `fenomen autoplay`: plays headless from scene 0 like a player and prints a
// summary, one "name: value" per line. Without --data-dir it plays on a fresh
// temporary save.
int RunAutoplay(const AppOptions& options, AutoplayOptions autoplay, const AutoplayShot& shot,
                std::ostream& out, std::ostream& err);

}  // namespace fenomen
