/*
 * Checks that posted tasks wait in the queue until a drain and then run on the draining thread,
 * first on a bare queue and then through an Engine, whose Frame does the draining.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Registry.h"
#include "platform/services/PlatformServices.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

TEST(MainThreadQueueTest, TasksFromOtherThreadsRunOnlyWhenDrainedOnTheDrainingThread) {
  MainThreadQueue queue;
  std::vector<std::thread::id> ranOn;
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i) {
    workers.emplace_back([&] {
      for (int k = 0; k < 50; ++k)
        queue.Post([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
  }
  for (auto& w : workers)
    w.join();
  EXPECT_TRUE(ranOn.empty());
  EXPECT_TRUE(queue.Pending());
  queue.Drain();
  ASSERT_EQ(ranOn.size(), 200u);
  for (const auto& id : ranOn)
    EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_FALSE(queue.Pending());
}

TEST(MainThreadQueueTest, ATaskPostedWhileDrainingWaitsForTheNextDrain) {
  MainThreadQueue queue;
  std::vector<int> order;
  // The inner post happens during the first drain. If it ran in that same drain, a task that
  // reposts itself would keep the drain from ending.
  queue.Post([&] {
    order.push_back(1);
    queue.Post([&] { order.push_back(3); });
  });
  queue.Post([&] { order.push_back(2); });
  queue.Drain();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  queue.Drain();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueueTest, TheEngineDrainsItOncePerFrameAndCountsItAsBusy) {
  test::TempDir dir;
  Registry registry;
  RegisterCoreTypes(registry);
  Engine engine(registry, EngineConfig{"", dir.Path(), 1, false});
  int runs = 0;
  engine.Services().Queue().Post([&] { ++runs; });
  EXPECT_TRUE(engine.IsBusy());
  EXPECT_EQ(runs, 0);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(runs, 1);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace fenomen
