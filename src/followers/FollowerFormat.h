#pragma once

#include <string>

namespace fenomen {

// The follower count as every screen shows it: above a million two decimals
// and "M", above a thousand one decimal and "K", else the plain value.
std::string FollowerSimplifier(float follower);

// The follower count in whole units for the player's information panel:
// above a million the nearest whole number of millions and "M", above a
// thousand of thousands and "K", else the plain value. A half goes to the
// even neighbour: 2,500,000 reads "2M", 3,500,000 "4M".
std::string FollowerRounded(float follower);

}  // namespace fenomen
