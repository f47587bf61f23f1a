#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

// The clothes-change panel: she puts on warm pieces one by one (`listOpen`
// are the pieces on the rail, `listClose` the same pieces on her), each one
// counted and greeted by the panel's "ClotheChangeDisco"; Restart takes them
// all off again.
class ClotheChange : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr const char* kDisco = "ClotheChangeDisco";

  std::int32_t counter = 0;
  std::vector<Ref<ViewObject>> listClose;
  std::vector<Ref<ViewObject>> listOpen;

  void CounterUp();
  void CounterCheck();
  void ClosePanel();
  void Restart();
};

}  // namespace fenomen
