#pragma once

#include "platform/services/NotificationSchedule.h"

namespace fenomen {

// Shows a notification that has fallen due (the desktop's notification
// service, or nothing at all).
class NotificationDisplay {
 public:
  virtual ~NotificationDisplay() = default;
  // False when it could not be shown; it still counts as delivered.
  virtual bool Show(const StoredNotification& notification) = 0;
};

}  // namespace fenomen
