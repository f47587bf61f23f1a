#pragma once

#include <string>

namespace fenomen {

// A look's label as a trend: "Sun dress" trends as "#SunDress".
std::string Hashtag(const std::string& label);

}  // namespace fenomen
