/*
 * Hands RunApp an argument array and two string streams, then returns its exit code with the text
 * of both.
 */
#include "support/RunFenomen.h"

#include <sstream>

#include "app/App.h"

namespace fenomen::test {

CommandResult RunFenomen(std::vector<std::string> args) {
  // Inserted before the pointers are taken, because an insert moves the strings.
  args.insert(args.begin(), "fenomen");
  std::vector<const char*> argv;
  for (const auto& a : args)
    argv.push_back(a.c_str());
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunApp(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}

}  // namespace fenomen::test
