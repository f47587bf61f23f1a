#pragma once

#include <string>

namespace fenomen {
class HeadlessDriver;
}  // namespace fenomen

namespace fenomen::test {

// What must hold in the real game whatever the player did: gold a stored
// integer and never below zero, follower counts finite and not below zero,
// the scene index (and the stored "Last") a scene of the list, every stored
// text and every field's text valid UTF-8 within its limit, no error in the
// log. Returns what is broken, or an empty string.
std::string BrokenInvariant(HeadlessDriver& driver);

}  // namespace fenomen::test
