/*
 * Schedules a reminder due 24 hours ahead, taking the next of three texts at each call. Start
 * loads the stored counter into notificationNumber and hands over to SendNotificationForAndroid,
 * which registers the channel, schedules, then advances the counter and stores it. A call through
 * the registry starts from the field, not the store, and moves the rotation on as well.
 */
#include "services/NotificationHandler.h"

#include <array>
#include <climits>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/LocalClock.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/Localisation.h"
#include "platform/services/PlatformServices.h"
#include "state/Keys.h"

namespace fenomen {

namespace {

constexpr const char* kChannel = "channel_id";
constexpr std::int64_t kDaySeconds = 24 * 60 * 60;

struct SlotText {
  const char* title;  // text ids
  const char* text;
};

constexpr std::array<SlotText, 3> kSlots = {{
    {"reminder.house.title", "reminder.house.text"},
    {"reminder.trends.title", "reminder.trends.text"},
    {"reminder.fame.title", "reminder.fame.text"},
}};

// A damaged counter (negative) still picks a slot in range.
int SlotOf(int number) {
  // The remainder keeps the sign of the dividend: -1 % 3 is -1, and adding 3 before the second
  // remainder gives 2. For 4 the steps are 1, 4 and again 1.
  return ((number % 3) + 3) % 3;
}

}  // namespace

void NotificationHandler::Start() {
  notificationNumber = keys::NotificationNumber.Get(Store());
  SendNotificationForAndroid();
}

void NotificationHandler::SendNotificationForAndroid() {
  Engine& engine = GetEngine();
  LocalNotifications& center = engine.Services().Notifications();
  const Localisation& words = engine.Services().Languages();
  center.RegisterChannel(
      {kChannel, words.Say("reminder.channel.name"), words.Say("reminder.channel.description"), 3});

  const std::int64_t fireTime = engine.Services().Clock().UnixSeconds() + kDaySeconds;
  std::array<LocalNotification, 3> notifications;
  for (std::size_t i = 0; i < kSlots.size(); ++i)
    notifications[i] = {words.Say(kSlots[i].title), words.Say(kSlots[i].text), "icon_0", fireTime};

  const int first = center.Schedule(notifications[0], kChannel);
  // Slot 0 is withdrawn again if it is reported as scheduled, so that it does not stand beside the
  // reminder chosen below.
  if (center.Status(first) == NotificationStatus::Scheduled) center.Cancel(first);

  const int slot = SlotOf(notificationNumber);
  center.Schedule(notifications[static_cast<std::size_t>(slot)], kChannel);

  // At the very top the count starts over on the slot that comes next.
  notificationNumber = notificationNumber == INT_MAX ? (slot + 1) % 3 : notificationNumber + 1;
  // Stored after the advance, so the next start takes the following text: 4 picks slot 1 and
  // leaves 5, which picks slot 2. INT_MAX also falls on slot 1, so 2 is stored there; adding one
  // would overflow.
  keys::NotificationNumber.Set(Store(), notificationNumber);
}

void NotificationHandler::Bind(Registry& registry) {
  registry.Add<NotificationHandler>("NotificationHandler")
      .Field("notificationNumber", &NotificationHandler::notificationNumber)
      .Op("SendNotificationForAndroid", &NotificationHandler::SendNotificationForAndroid);
}

}  // namespace fenomen
