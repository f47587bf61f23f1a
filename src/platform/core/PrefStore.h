#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace fenomen {

class Log;

// One stored value: a 32-bit int, a 32-bit float or a text.
using PrefValue = std::variant<std::int32_t, float, std::string>;

// The persistent key-value store of the saved game, on one SQLite file
// ("save.db" in the data folder).
//
// Reads come from an in-memory copy loaded at open. Every Set is committed
// before it returns (WAL, synchronous=NORMAL), so a process killed at any
// instant keeps every completed write. SQLite's automatic checkpoint is off:
// a background thread checkpoints while writes flow, and Close() runs a full
// checkpoint. A file that cannot be opened or fails its check is renamed aside
// ("save.db.corrupt-...") and the store starts fresh. A write that fails keeps
// the value in memory, logs once and is retried on later writes and ticks.
class PrefStore {
 public:
  // Opens (or creates) the store in `dataDir`. Never throws on a bad file.
  PrefStore(std::filesystem::path dataDir, Log& log);
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  std::int32_t GetInt(std::string_view key) const { return GetInt(key, 0); }
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const;
  float GetFloat(std::string_view key) const { return GetFloat(key, 0.0f); }
  float GetFloat(std::string_view key, float fallback) const;
  std::string GetString(std::string_view key) const { return GetString(key, {}); }
  std::string GetString(std::string_view key, std::string_view fallback) const;
  bool HasKey(std::string_view key) const;

  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes made while a Batch lives reach the file together, in one
  // transaction, when the outermost batch ends: a process killed at any
  // instant keeps all of them or none (a purchase's gold with its prop).
  // Reads see each value at once. A DeleteAll inside a batch drops the
  // batch's writes and is not held back.
  class Batch {
   public:
    explicit Batch(PrefStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PrefStore& store_;
  };

  // Every key with its value, sorted by key.
  std::map<std::string, PrefValue> All() const;
  std::optional<PrefValue> Find(std::string_view key) const;

  // Retries failed writes (at most every second). Call once a frame.
  void Tick();
  // A full checkpoint at a quiet moment (focus lost).
  void Checkpoint();
  // Final checkpoint with a full sync; the store is read-only in memory after.
  void Close();

  // True while some written values exist only in memory.
  bool HasUnsavedChanges() const { return !pending_.empty() || pendingDeleteAll_; }
  const std::filesystem::path& FilePath() const { return path_; }

 private:
  // Tests and the tools they start tune the timings through this.
  friend class PrefStoreTestAccess;

  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using ValueMap = std::unordered_map<std::string, PrefValue, StringHash, std::equal_to<>>;
  enum class OpenResult { Ok, Unusable, Failed };

  bool Open();
  OpenResult OpenFile(std::string& error);
  void CloseDb();
  bool MoveAside(std::string_view reason);
  OpenResult LoadAll(ValueMap& out, std::string& error);
  void Put(std::string_view key, PrefValue value);
  void CommitBatch();
  void Persist(std::string_view key, const PrefValue* value);
  bool WriteRow(std::string_view key, const PrefValue* value);
  bool FlushPending();
  void RetryIfDue();
  void NoteWriteFailure(std::string_view what);
  void NoteRecovered();
  void FullCheckpoint();
  void StartCheckpointer();
  void StopCheckpointer();
  void CheckpointLoop(std::filesystem::path path);

  std::filesystem::path dataDir_;
  std::filesystem::path path_;
  Log& log_;
  ValueMap values_;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  bool closed_ = false;

  // Keys whose last write did not reach the file (nullopt = delete).
  std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
  bool pendingDeleteAll_ = false;
  // The open batches and their writes (nullopt = delete), in key order.
  int batchDepth_ = 0;
  std::map<std::string, std::optional<PrefValue>, std::less<>> batch_;
  bool failureLogged_ = false;
  std::chrono::steady_clock::duration retryInterval_ = std::chrono::seconds(1);
  std::chrono::steady_clock::time_point lastRetry_{};

  // The checkpointer owns its own connection; it shares only these.
  std::thread checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool stopCheckpointer_ = false;
  std::chrono::milliseconds checkpointEvery_{2000};
  std::atomic<std::uint64_t> writesSinceCheckpoint_{0};
};

}  // namespace fenomen
