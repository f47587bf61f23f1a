#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace fenomen {

struct AppOptions;

struct ReplayArgs {
  std::string file;
  std::uint64_t screenshotAt = 0;  // 0: no picture
  std::string out;                 // the PNG of that frame
};

// `fenomen replay FILE`: plays a recorded session headless to the state it
// reached and prints where it ended. Refuses a recording of other content.
// With --data-dir the state stays in that folder (which must hold no save
// yet), else it plays on a temporary one.
int RunReplay(const AppOptions& options, const ReplayArgs& args, std::ostream& out,
              std::ostream& err);

}  // namespace fenomen
