#pragma once

#include <iosfwd>

namespace fenomen {

// The fenomen command line: the game in a window (no subcommand; --headless
// without one), screenshot, save dump / export / import / reset. Returns the
// process exit code.
int RunApp(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace fenomen
