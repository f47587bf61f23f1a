#pragma once

#include <iosfwd>

namespace fenomen {

struct AppOptions;

// `fenomen strings`: the translators' list. Every text id with its English
// and where that English is kept (id<TAB>English<TAB>file), then for each
// other language the ids it lacks ("missing<TAB>de<TAB>id"), and a last line
// per language with its count. Exit code 0 whether or not some are missing;
// 1 when a table could not be read.
int RunStrings(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace fenomen
