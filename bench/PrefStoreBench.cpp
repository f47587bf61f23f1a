// PrefStore costs: lookups, single committed writes, opening a full store, and the
// latency spread of a long run of writes against a bare SQLite connection doing the
// same. Targets: Get <= 100 ns; SetInt/SetFloat median <= 20 us, p99 <= 60 us, none
// over 2 ms in 100,000, the write-ahead log under 8 MB; open of 10,000 keys <= 20 ms.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "support/TempDir.h"

namespace fenomen {
// Reaches into PrefStore's checkpoint mutex, interval and condition variable so a latency run can
// choose how often background checkpoints happen. It depends on those member names and on
// PrefStore granting this class access.
class PrefStoreTestAccess {
 public:
  static void SetCheckpointInterval(PrefStore& store, std::chrono::milliseconds every) {
    {
      // The interval changes under the mutex that guards it, and the lock's scope ends before the
      // notify, so a woken waiter need not block on a mutex still held here.
      std::lock_guard lock(store.checkpointMutex_);
      store.checkpointEvery_ = every;
    }
    // Without this wake-up, a wait already begun with the old interval could run to its end before
    // the new one counts.
    store.checkpointWake_.notify_all();
  }
};
}  // namespace fenomen

namespace {

namespace fs = std::filesystem;
using fenomen::Log;
using fenomen::LogLevel;
using fenomen::PrefStore;

// A temp folder removed with its contents.
class BenchDir : public fenomen::test::TempDir {
 public:
  BenchDir() : TempDir("fenomen-prefbench") {}
  const std::filesystem::path& path() const { return Path(); }
};

// Returns n distinct keys with the number in each matching its index: Keys(3) ends with
// progress.level2.stars. The count must not be negative, since it is cast to an unsigned size for
// the reserve.
std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    keys.push_back(fmt::format("progress.level{}.stars", i));
  return keys;
}

// Echoes errors only, so that printing lesser messages does not add to the timings.
struct QuietLog : Log {
  QuietLog() { SetEchoLevel(LogLevel::Error); }
};

// Measures hits: all 10,000 keys are stored before the loop, which then walks them in order, so
// successive lookups use different keys.
void BM_GetInt(benchmark::State& state) {
  BenchDir dir;
  QuietLog log;
  PrefStore store(dir.path(), log);
  const auto keys = Keys(10'000);
  for (std::size_t i = 0; i < keys.size(); ++i)
    store.SetInt(keys[i], static_cast<int>(i));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(keys[i]));
    // Wraps with a compare instead of a modulo, as a division would weigh on a figure of some
    // nanoseconds.
    if (++i == keys.size()) i = 0;
  }
}
BENCHMARK(BM_GetInt);

// Measures misses in a filled store: only even indexes are stored and only odd ones are looked up,
// so the fallback 1.0 is the expected answer.
void BM_GetFloatMissing(benchmark::State& state) {
  BenchDir dir;
  QuietLog log;
  PrefStore store(dir.path(), log);
  const auto keys = Keys(10'000);
  for (std::size_t i = 0; i < keys.size(); i += 2)
    store.SetFloat(keys[i], 0.5f);
  std::size_t i = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetFloat(keys[i], 1.f));
    i += 2;
    // Going back to 1, not 0, keeps the index odd: after 9999 comes 10001, which is past the end.
    if (i >= keys.size()) i = 1;
  }
}
BENCHMARK(BM_GetFloatMissing);

// Times one write per iteration over 500 keys. The counter picks the key and also makes the value,
// so a key gets a new value on each visit: key 0 takes 0, then 500, then 1000. The first 500
// writes create keys and later ones replace values.
template <bool kFloat>
void BM_Set(benchmark::State& state) {
  BenchDir dir;
  QuietLog log;
  PrefStore store(dir.path(), log);
  const auto keys = Keys(500);
  std::int32_t value = 0;
  for (auto _ : state) {
    const std::string& key = keys[static_cast<std::size_t>(value) % keys.size()];
    if constexpr (kFloat) {
      store.SetFloat(key, static_cast<float>(value) * 0.25f);
    } else {
      store.SetInt(key, value);
    }
    ++value;
  }
  state.counters["unsaved"] = store.HasUnsavedChanges() ? 1 : 0;
}
BENCHMARK(BM_Set<false>)->Name("BM_SetInt");
BENCHMARK(BM_Set<true>)->Name("BM_SetFloat");

// Cycles through 100 keys with a new text each time: key 0 gets outfit-0, then outfit-100.
// Formatting the text is part of the measured time.
void BM_SetStringShort(benchmark::State& state) {
  BenchDir dir;
  QuietLog log;
  PrefStore store(dir.path(), log);
  const auto keys = Keys(100);
  int n = 0;
  for (auto _ : state) {
    store.SetString(keys[static_cast<std::size_t>(n) % keys.size()], fmt::format("outfit-{}", n));
    ++n;
  }
}
BENCHMARK(BM_SetStringShort);

void BM_Open10kKeys(benchmark::State& state) {
  BenchDir dir;
  QuietLog log;
  {
    // The inner scope destroys this store before the timed loop opens the same folder again.
    PrefStore store(dir.path(), log);
    const auto keys = Keys(10'000);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // Mixes the three value types almost evenly: 3,334 ints, 3,333 floats and 3,333 strings,
      // with key 0 an int.
      switch (i % 3) {
        case 0:
          store.SetInt(keys[i], static_cast<int>(i));
          break;
        case 1:
          store.SetFloat(keys[i], static_cast<float>(i) / 7.f);
          break;
        default:
          store.SetString(keys[i], fmt::format("value number {}", i));
      }
    }
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    {
      PrefStore store(dir.path(), log);
      // One read belongs to the timing, so the figure covers opening up to the first usable value.
      benchmark::DoNotOptimize(store.GetInt("progress.level0.stars"));
      // The clock stops here, which leaves the key count check and the store's destructor out of
      // the reported time.
      const auto end = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(end - start).count());
      if (store.All().size() != 10'000) state.SkipWithError("store lost keys");
    }
  }
}
BENCHMARK(BM_Open10kKeys)->UseManualTime()->Unit(benchmark::kMillisecond);

// 100,000 individually timed writes, the way the game would see them. The argument is the
// background checkpoint interval in ms: the shipped 2000, and 20 to make checkpoints overlap
// the writes as often as possible.
template <bool kFloat>
void BM_WriteLatency100k(benchmark::State& state) {
  constexpr int kWrites = 100'000;
  BenchDir dir;
  QuietLog log;
  PrefStore store(dir.path(), log);
  fenomen::PrefStoreTestAccess::SetCheckpointInterval(store,
                                                      std::chrono::milliseconds(state.range(0)));
  const auto keys = Keys(500);
  const std::string wal = store.FilePath().string() + "-wal";
  std::vector<double> micros;
  // Room for every sample up front, so the vector never reallocates in the middle of the run.
  micros.reserve(kWrites);
  std::uintmax_t largestWal = 0;
  for (auto _ : state) {  // runs once: Iterations(1)
    for (int i = 0; i < kWrites; ++i) {
      const std::string& key = keys[static_cast<std::size_t>(i) % keys.size()];
      const auto start = std::chrono::steady_clock::now();
      if constexpr (kFloat) {
        store.SetFloat(key, static_cast<float>(i) * 0.5f);
      } else {
        store.SetInt(key, i);
      }
      const auto end = std::chrono::steady_clock::now();
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      // Samples the log's size at writes 0, 1000, 2000 and so on, outside the timed span. A peak
      // between two samples goes unseen.
      if (i % 1000 == 0) {
        std::error_code ec;
        largestWal = std::max(largestWal, fs::file_size(wal, ec));
      }
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  // Multiplies before dividing to stay in whole numbers: 100,000 samples give index 99,000 here
  // and 99,900 for p999.
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["p999_us"] = micros[micros.size() * 999 / 1000];
  state.counters["max_us"] = micros.back();
  // Counts samples strictly above 2000 microseconds; one of exactly 2000 is not counted.
  state.counters["over_2ms"] =
      static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 2000.0));
  // Must be read before Close(), because SQLite normally deletes the log when the last connection
  // closes.
  state.counters["wal_mb"] = static_cast<double>(fs::file_size(wal)) / (1 << 20);
  state.counters["wal_max_mb"] = static_cast<double>(largestWal) / (1 << 20);
  state.counters["unsaved"] = store.HasUnsavedChanges() ? 1 : 0;
  // The full checkpoint a focus loss or quit pays after such a burst.
  const auto start = std::chrono::steady_clock::now();
  store.Close();
  state.counters["close_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
// A single iteration is required: the body already makes all 100,000 writes, and a second pass
// would add its samples to the same vector.
BENCHMARK(BM_WriteLatency100k<false>)
    ->Name("BM_SetIntLatency100k")
    ->Arg(2000)
    ->Arg(20)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteLatency100k<true>)
    ->Name("BM_SetFloatLatency100k")
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The plain baseline for the latency runs: the same 100,000 upserts on a bare SQLite
// connection in WAL mode with synchronous=NORMAL and SQLite's own automatic checkpoint
// (every 1000 pages, inside the commit that passes them).
void BM_RawSqliteSetIntLatency100k(benchmark::State& state) {
  constexpr int kWrites = 100'000;
  BenchDir dir;
  const fs::path file = dir.path() / "raw.db";
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  // The page size has to come first, since SQLite cannot change it once the database is in WAL
  // mode.
  sqlite3_exec(db,
               "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
               "WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  // Prepared once and reused, so parsing SQL stays out of the samples. With no explicit
  // transaction, each step commits on its own.
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs(key, type, value) VALUES(?1, 1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                     -1, &upsert, nullptr);
  const auto keys = Keys(500);
  std::vector<double> micros;
  micros.reserve(kWrites);
  std::uintmax_t largestWal = 0;
  for (auto _ : state) {  // runs once: Iterations(1)
    for (int i = 0; i < kWrites; ++i) {
      const std::string& key = keys[static_cast<std::size_t>(i) % keys.size()];
      const auto start = std::chrono::steady_clock::now();
      // SQLITE_STATIC makes SQLite keep the pointer without copying, so the keys must stay alive
      // and unchanged while bound; the vector outlives the statement.
      sqlite3_bind_text(upsert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert, 2, i);
      if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("raw write failed");
      // A stepped statement must be reset before it can be bound again, so this is timed as part
      // of the write.
      sqlite3_reset(upsert);
      const auto end = std::chrono::steady_clock::now();
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      if (i % 1000 == 0) {
        std::error_code ec;
        largestWal = std::max(largestWal, fs::file_size(file.string() + "-wal", ec));
      }
    }
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has an
  // unfinalized one.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  // Uses the same ranks and the same 2 ms limit as BM_WriteLatency100k, so the counters compare
  // directly.
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["p999_us"] = micros[micros.size() * 999 / 1000];
  state.counters["max_us"] = micros.back();
  state.counters["over_2ms"] =
      static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 2000.0));
  state.counters["wal_max_mb"] = static_cast<double>(largestWal) / (1 << 20);
}
BENCHMARK(BM_RawSqliteSetIntLatency100k)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
