/*
 * Start launches a routine that waits timer seconds and then activates both buttons, while OpenNow
 * shows button1 alone and leaves that routine running, so button2 still waits its full time.
 */
#include "level/OpenLater.h"

#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void OpenLater::Start() {
  StartRoutine(OpenAfterTimer());
}

Routine OpenLater::OpenAfterTimer() {
  co_await Seconds(timer);
  // Tested after the wait, as a button may be gone by then.
  if (button1) button1->SetActive(true);
  if (button2) button2->SetActive(true);
}

void OpenLater::OpenNow() {
  if (button1) button1->SetActive(true);
}

void OpenLater::Bind(Registry& registry) {
  registry.Add<OpenLater>("OpenLater")
      .Field("timer", &OpenLater::timer)
      .Field("button1", &OpenLater::button1)
      .Field("button2", &OpenLater::button2)
      .Op("OpenNow", &OpenLater::OpenNow);
}

}  // namespace fenomen
