/*
 * Parses the shard text strictly and assigns the output only once both numbers have passed, so a
 * failed call leaves the caller's slice as it was.
 */
#include "app/SimulateOptions.h"

#include <charconv>

namespace fenomen {

bool ParseSlice(std::string_view text, Slice& slice) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  int k = 0;
  int n = 0;
  const char* kEnd = text.data() + slash;
  const char* nEnd = text.data() + text.size();
  const auto [kp, kec] = std::from_chars(text.data(), kEnd, k);
  const auto [np, nec] = std::from_chars(kEnd + 1, nEnd, n);
  // Checking the end pointers rejects leftovers: "2/4x" and "1/2/3" both fail.
  if (kec != std::errc() || kp != kEnd || nec != std::errc() || np != nEnd) return false;
  if (n < 1 || k < 1 || k > n) return false;
  slice = {k, n};
  return true;
}

}  // namespace fenomen
