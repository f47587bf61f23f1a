#pragma once

#include <string>

namespace fenomen {

// The follower count as every screen shows it: above a million two decimals
// and "M", above a thousand one decimal and "K", else the plain value.
std::string FollowerSimplifier(float follower);

}  // namespace fenomen
