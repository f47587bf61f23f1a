#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

#include "platform/core/PrefStore.h"

namespace fenomen {

// What the writer tools change in a store to make kills land inside its
// background work: the store names this class its friend.
class PrefStoreTestAccess {
 public:
  // Background checkpoints far more often than in the game, so kills land inside them.
  static void SetCheckpointInterval(PrefStore& store, std::chrono::milliseconds every) {
    {
      std::lock_guard lock(store.checkpointMutex_);
      store.checkpointEvery_ = every;
    }
    store.checkpointWake_.notify_all();
  }
  // The log starts over far more often too.
  static void SetWalLimits(PrefStore& store, std::int64_t restartAt, std::int64_t cap) {
    store.SetWalLimits(restartAt, cap);
  }
};

}  // namespace fenomen
