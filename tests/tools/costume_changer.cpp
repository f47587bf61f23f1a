// Changes costumes in a save in a loop until it is killed, printing the
// number of every change once it has returned. The first thirteen changes
// win the costumes in table order as their videos do, the rest put them on
// in turn as the cabinet does. The test of a change cut short starts it.
//
// Usage: costume_changer DIR FIRST (FIRST is the first change's number)
#include <unistd.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PrefStoreTestAccess.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "wardrobe/CostumeStates.h"
#include "wardrobe/CostumeTable.h"

int main(int argc, char** argv) {
  using namespace fenomen;
  if (argc != 3) {
    std::fprintf(stderr, "usage: costume_changer DIR FIRST\n");
    return 2;
  }
  Log log;
  log.SetEchoLevel(LogLevel::Error);
  PrefStore store(argv[1], log);
  PrefStoreTestAccess::SetCheckpointInterval(store, std::chrono::milliseconds(3));
  const auto costumes = wardrobe::Costumes();
  for (std::int64_t j = std::strtoll(argv[2], nullptr, 10);; ++j) {
    const wardrobe::Costume& costume = costumes[static_cast<std::size_t>(j) % costumes.size()];
    if (j < static_cast<std::int64_t>(costumes.size())) {
      wardrobe::Unlock(store, costume);
    } else {
      wardrobe::PutOn(store, costume);
    }
    // Only after the change returned: this line is the acknowledgement.
    const std::string line = fmt::format("{}\n", j);
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      return 1;
    }
  }
}
