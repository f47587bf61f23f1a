// What the notification schedule costs a launch: the splash's register,
// schedule, status, cancel and schedule on a schedule already holding N
// entries, each change written whole and flushed (fsync) before it returns.
// Target: under 5 ms for the whole launch with 30 pending entries on an SSD.
// /tmp may be a RAM disk that makes fsync free: set TMPDIR to a folder on the
// real disk to see the real cost.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/services/StoredNotifications.h"
#include "support/TempDir.h"

namespace {

using fenomen::LocalNotification;
using fenomen::NotificationStatus;
using fenomen::StoredNotifications;

void BM_LaunchSchedulesOne(benchmark::State& state) {
  fenomen::test::TempDir dir("fenomen-notifybench");
  fenomen::Log log;
  log.SetEchoLevel(fenomen::LogLevel::Error);
  const fenomen::NotificationChannel channel{"channel_id", "Default Channel",
                                             "Generic notifications", 3};
  {
    StoredNotifications seed(dir.Path(), log);
    seed.RegisterChannel(channel);
    for (int i = 0; i < state.range(0); ++i) {
      seed.Schedule({fmt::format("pending {}", i), "Remember, more videos mean more followers!",
                     "icon_0", 2'000'000'000 + i},
                    "channel_id");
    }
  }
  const LocalNotification slot0{"Your house needs new furnitures",
                                "There are new items in your house waiting to be unlocked",
                                "icon_0", 2'000'000'000};
  for (auto _ : state) {
    // Each launch opens the schedule afresh, as a new process does.
    StoredNotifications center(dir.Path(), log);
    center.RegisterChannel(channel);
    const int first = center.Schedule(slot0, "channel_id");
    if (center.Status(first) == NotificationStatus::Scheduled) center.Cancel(first);
    const int kept = center.Schedule(slot0, "channel_id");
    // Back to N entries for the next round.
    state.PauseTiming();
    center.Cancel(kept);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchSchedulesOne)->Arg(0)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
