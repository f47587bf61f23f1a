// Opens the store in DIR the way the game does, prints what it found, writes
// one key and closes. The tests run it as another user to meet real
// permissions.
//
// Usage: prefstore_reader DIR
// Prints "saves: 1|0", "notice: <text>" (when there is one), one
// "key<TAB>value" line per key (ints and short texts), then "unsaved: N" after the
// write and Close().
#include <cstdio>
#include <variant>

#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: prefstore_reader DIR\n");
    return 2;
  }
  fenomen::Log log;
  log.SetEchoLevel(fenomen::LogLevel::Warning);
  fenomen::PrefStoreOptions options;
  options.startRetryFor = std::chrono::milliseconds(200);
  fenomen::PrefStore store(argv[1], log, options);
  std::printf("saves: %d\n", store.SavesToFile() ? 1 : 0);
  if (const auto notice = store.TakeNotice()) std::printf("notice: %s\n", notice->c_str());
  for (const auto& [key, value] : store.All()) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      std::printf("%s\t%d\n", key.c_str(), *i);
    } else if (const auto* s = std::get_if<std::string>(&value); s != nullptr && s->size() < 100) {
      std::printf("%s\t%s\n", key.c_str(), s->c_str());
    }
  }
  store.SetInt("written", 1);
  store.Close();
  std::printf("unsaved: %zu\n", store.UnsavedCount());
  return 0;
}
