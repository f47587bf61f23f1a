// The libFuzzer entry of one target; FENOMEN_FUZZ_TARGET names it.
#include <cstdio>
#include <cstdlib>

#include "targets/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The lookup runs once, on the first input, and its result is kept for later ones; an unknown
  // name aborts there instead of fuzzing nothing.
  static const fenomen::fuzz::Target* target = [] {
    const auto* found = fenomen::fuzz::FindTarget(FENOMEN_FUZZ_TARGET);
    if (found == nullptr) {
      std::fprintf(stderr, "no fuzz target %s\n", FENOMEN_FUZZ_TARGET);
      std::abort();
    }
    return found;
  }();
  return target->run(data, size);
}
