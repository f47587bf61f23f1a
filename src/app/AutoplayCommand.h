#pragma once

#include <iosfwd>

namespace fenomen {

struct AppOptions;
struct AutoplayOptions;

// `fenomen autoplay`: plays headless from scene 0 like a player and prints a
// summary, one "name: value" per line. Without --data-dir it plays on a fresh
// temporary save.
int RunAutoplay(const AppOptions& options, AutoplayOptions autoplay, std::ostream& out,
                std::ostream& err);

}  // namespace fenomen
