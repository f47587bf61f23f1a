#include "followers/FollowerFormat.h"

#include <fmt/format.h>

#include <cmath>

namespace fenomen {

std::string FollowerSimplifier(float follower) {
  // Divided in double so 15240 reads 15.2K, not a float's 15.239999.
  const double value = follower;
  if (value > 1000000.0) return fmt::format("{:.2f}M", value / 1000000.0);
  if (value > 1000.0) return fmt::format("{:.1f}K", value / 1000.0);
  // A plain count keeps at most 7 significant digits: 100.12345 reads
  // "100.1235", 999.99997 reads "1000".
  return fmt::format("{:.7g}", follower);
}

std::string FollowerRounded(float follower) {
  const double value = follower;
  // nearbyint rounds in the default mode: to nearest, ties to even.
  if (value > 1000000.0) return fmt::format("{:.0f}M", std::nearbyint(value / 1000000.0));
  if (value > 1000.0) return fmt::format("{:.0f}K", std::nearbyint(value / 1000.0));
  return fmt::format("{:.7g}", follower);
}

}  // namespace fenomen
