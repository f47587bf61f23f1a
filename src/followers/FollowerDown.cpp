/*
 * Takes 13 off the count at each update while it is above zero; anything under 13 reads "0", so no
 * negative number is shown.
 */
#include "followers/FollowerDown.h"

#include <string>

#include "platform/core/Registry.h"
#include "platform/core/Text.h"

namespace fenomen {

void FollowerDown::Update() {
  if (num <= 0) return;
  num -= 13;
  if (text) text->SetText(num > 12 ? std::to_string(num) : std::string("0"));
}

void FollowerDown::Bind(Registry& registry) {
  registry.Add<FollowerDown>("FollowerDown")
      .Field("text", &FollowerDown::text)
      .Field("num", &FollowerDown::num);
}

}  // namespace fenomen
