#pragma once

#include <functional>

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// The desktop's rating dialog (template "RatingDialog"): five star buttons
// ("Rate" with 1 to 5) and "Not now". The first tap closes it; if it is
// destroyed any other way, that counts as "Not now".
class RatingDialog : public Behaviour {
 public:
  static void Bind(Registry& registry);

  // Runs once, with the stars chosen or 0 for "Not now".
  std::function<void(int)> onClosed;

  void Rate(int stars);
  void NotNow();
  void OnDestroy() override;

 private:
  void Close(int stars, bool destroyObject);

  bool closed_ = false;
};

}  // namespace fenomen
