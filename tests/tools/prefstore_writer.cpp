// Writes to a PrefStore in a loop until it is killed, printing the index of every
// finished iteration on stdout. The SIGKILL durability test starts it.
//
// Usage: prefstore_writer DIR FIRST_INDEX
//
// Iteration j (PrefStoreTest.cpp replays the same schedule; keep them in step):
//   SetInt("k<j%500>", j)
//   j%7 == 0:    SetFloat("f<j%13>", j%100000 + 0.5)
//   j%11 == 0:   SetString("s<j%17>", "text <j> " + (j%300) x 'x')
//   j%97 == 0:   DeleteKey("d");  j%97 == 50: SetInt("d", j)
//   j%499 == 0:  SetString("big", (6000 + j%1000) x ('a' + j%26))
//   j%500 == 499: Checkpoint()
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
    std::fprintf(stderr, "usage: prefstore_writer DIR FIRST_INDEX\n");
    return 2;
  }
  fenomen::Log log;
  log.SetEchoLevel(fenomen::LogLevel::Error);
  fenomen::PrefStore store(argv[1], log);
  fenomen::PrefStoreTestAccess::SetCheckpointInterval(store, std::chrono::milliseconds(3));
  fenomen::PrefStoreTestAccess::SetWalLimits(store, 64 << 10, 512 << 10);

  for (std::int32_t j = static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 10));; ++j) {
    store.SetInt(fmt::format("k{}", j % 500), j);
    if (j % 7 == 0)
      store.SetFloat(fmt::format("f{}", j % 13), static_cast<float>(j % 100000) + 0.5f);
    if (j % 11 == 0) {
      store.SetString(
          fmt::format("s{}", j % 17),
          fmt::format("text {} ", j) + std::string(static_cast<std::size_t>(j % 300), 'x'));
    }
    if (j % 97 == 0) store.DeleteKey("d");
    if (j % 97 == 50) store.SetInt("d", j);
    if (j % 499 == 0) {
      store.SetString("big", std::string(static_cast<std::size_t>(6000 + j % 1000),
                                         static_cast<char>('a' + j % 26)));
    }
    if (j % 500 == 499) store.Checkpoint();
    // Only after every Set of the iteration returned: this line is the acknowledgement.
    const std::string line = fmt::format("{}\n", j);
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      return 1;
    }
  }
}
