// Writes batches to a PrefStore in a loop until it is killed, printing the
// index of every finished batch on stdout. The SIGKILL test of batches
// starts it.
//
// Usage: prefstore_batch_writer DIR FIRST_INDEX
//
// Batch j, as a purchase writes its gold and its prop together:
//   SetInt("spent", j); SetString("note", "batch <j> " + (j%200) x 'n');
//   SetInt("p<j%50>", j); SetInt("owned", j)
#include <unistd.h>

#include <fmt/format.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PrefStoreTestAccess.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: prefstore_batch_writer DIR FIRST_INDEX\n");
    return 2;
  }
  fenomen::Log log;
  log.SetEchoLevel(fenomen::LogLevel::Error);
  fenomen::PrefStore store(argv[1], log);
  fenomen::PrefStoreTestAccess::SetCheckpointInterval(store, std::chrono::milliseconds(3));

  for (std::int32_t j = static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 10));; ++j) {
    {
      fenomen::PrefStore::Batch batch(store);
      store.SetInt("spent", j);
      store.SetString("note", fmt::format("batch {} ", j) +
                                  std::string(static_cast<std::size_t>(j % 200), 'n'));
      store.SetInt(fmt::format("p{}", j % 50), j);
      store.SetInt("owned", j);
    }
    // Only after the batch ended: this line is the acknowledgement.
    const std::string line = fmt::format("{}\n", j);
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      return 1;
    }
  }
}
