#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace fenomen {

struct AppOptions;

// A Unix time as local "YYYY-MM-DD HH:MM:SS" (the number itself when the
// machine cannot express it).
std::string FormatLocalTime(std::int64_t unixSeconds);

// `fenomen notifications`: lists the stored notification schedule of the data
// folder, one per line: id<TAB>channel<TAB>title<TAB>fire time (local)<TAB>
// status<TAB>delivery (timer, in-game or missed)<TAB>text. Only reads: a
// damaged schedule is reported and left as it is.
int RunNotifications(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace fenomen
