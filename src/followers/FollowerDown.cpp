#include "followers/FollowerDown.h"

#include <string>

#include "platform/core/Text.h"

namespace fenomen {

void FollowerDown::Update() {
  if (num <= 0) return;
  num -= 13;
  if (text) text->SetText(num > 12 ? std::to_string(num) : std::string("0"));
}

}  // namespace fenomen
