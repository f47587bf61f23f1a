#pragma once

#include <iosfwd>

namespace fenomen {

// The fenomen command line: the game (no subcommand), save dump / export /
// import / reset. Returns the process exit code.
int RunApp(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace fenomen
