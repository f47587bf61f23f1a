#pragma once

#include <iosfwd>

namespace fenomen {

class PrefStore;

// After the game quit: when some of its changes never reached the save (a
// full disk, a read-only folder, a save it could not open), says so in one
// line on `err` and returns true; the command then exits with code 1.
bool ReportUnsaved(const PrefStore& store, std::ostream& err);

}  // namespace fenomen
