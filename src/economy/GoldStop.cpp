#include "economy/GoldStop.h"

#include "platform/core/PrefStore.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void GoldStop::OnEnable() {
  if (golds) golds->SetActive(Store().GetInt("Answer") != 2);
}

}  // namespace fenomen
