#pragma once

#include "platform/core/Behaviour.h"

namespace fenomen {

class Registry;

// Schedules one local notification a day ahead each time it starts, rotating
// through three texts; "NotificationNumber" keeps the rotation across runs.
class NotificationHandler : public Behaviour {
 public:
  static void Bind(Registry& registry);

  // How many notifications this installation has scheduled so far.
  int notificationNumber = 0;

  void Start() override;
  void SendNotificationForAndroid();
};

}  // namespace fenomen
