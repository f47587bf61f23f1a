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

#include <nlohmann/json.hpp>

#include "platform/core/PrefFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fenomen {

class Log;

struct PrefStoreOptions {
  // How long a save that exists but cannot be read (busy, locked, a full
  // disk, an index file that cannot be made) is tried again at start. The
  // splash stands for 3.5 s, so the wait costs a player little.
  std::chrono::milliseconds startRetryFor{3000};
  // A save nobody keeps (a simulated player's): one exclusive connection,
  // the journal in memory, nothing synced, no background checkpoints. Fast,
  // and lost with the process, which is all such a save is for.
  bool scratch = false;
};

// The persistent key-value store of the saved game, on one SQLite file
// ("save.db" in the data folder).
//
// Reads come from an in-memory copy loaded at open. Every Set is committed
// before it returns (WAL, synchronous=NORMAL), so a process killed at any
// instant keeps every completed write. SQLite's automatic checkpoint is off:
// a background thread checkpoints while writes flow, and Close() runs a full
// checkpoint.
//
// Opening: a damaged file (not a database, a failed check, a foreign schema)
// is renamed aside ("save.db.corrupt-...") and the store starts fresh. A save
// that exists but cannot be read even after the start-up retries is never
// written in this run: changes stay in memory. A save in a read-only folder is
// read and played from; changes stay in memory. A write that fails (disk
// full) keeps the value in memory, logs once and is retried on later writes
// and ticks. Each of these gives one notice for the player (TakeNotice).
class PrefStore {
 public:
  // Opens (or creates) the store in `dataDir`. Never throws on a bad file.
  PrefStore(std::filesystem::path dataDir, Log& log, PrefStoreOptions options = {});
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
  // Replaces every key with `values` in one transaction: a process killed
  // meanwhile leaves the old keys or the new ones, nothing between. False,
  // with nothing changed, when the file cannot take it.
  bool ReplaceAll(const std::map<std::string, PrefValue>& values);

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
  // Writes what waits, runs the final checkpoint with a full sync and tries
  // once more after it (the checkpoint frees the log's space on a full disk);
  // the store is read-only in memory after.
  void Close();

  // True while some written values exist only in memory.
  bool HasUnsavedChanges() const { return !pending_.empty() || pendingDeleteAll_; }
  // How many of them: keys changed, and a wipe counts as one.
  std::size_t UnsavedCount() const { return pending_.size() + (pendingDeleteAll_ ? 1 : 0); }
  // False when this run keeps every change in memory only: the save could
  // not be read at start (so nothing is written over it) or its folder is
  // read-only.
  bool SavesToFile() const { return !notSaving_; }
  // What a player should read once, the first time progress stops reaching
  // the file: the English sentence ("Progress can't be saved right now: the
  // disk is full.") and the text id that says it in her language; nullopt
  // when there is nothing new to say.
  struct Notice {
    std::string text;
    std::string textId;
    nlohmann::json args = nlohmann::json::object();
  };
  std::optional<Notice> TakeStoreNotice();
  // Its English sentence only.
  std::optional<std::string> TakeNotice();
  const std::filesystem::path& FilePath() const { return path_; }

  // Every key of the save in `dataDir`, read without changing anything in the
  // folder (no repair, no new files). nullopt, with `error`, when there is no
  // save or it cannot be read.
  static std::optional<std::map<std::string, PrefValue>> ReadFolder(
      const std::filesystem::path& dataDir, std::string& error);

 private:
  // Tests and the tools they start tune the timings through this.
  friend class PrefStoreTestAccess;

  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using ValueMap = std::unordered_map<std::string, PrefValue, StringHash, std::equal_to<>>;
  enum class OpenResult {
    Ok,
    Damaged,  // to be moved aside
    Failed,   // SQLite cannot open or read it now
    NotOurs,  // a save appeared that this run never read: not to be written over
  };

  void OpenAtStart(std::chrono::milliseconds retryFor);
  bool Reopen();
  OpenResult OpenFile(std::string& error, int& code);
  // The rest of OpenFile for a scratch save.
  OpenResult OpenScratch(bool hasTable, std::string& error, int& code);
  bool SaveHasContent() const;
  bool MayWriteSave() const;
  void StopSaving(Notice notice);
  void CloseDb();
  bool MoveAside(std::string_view reason);
  void Put(std::string_view key, PrefValue value);
  void CommitBatch();
  void Persist(std::string_view key, const PrefValue* value);
  bool WriteRow(std::string_view key, const PrefValue* value);
  bool FlushPending();
  void RetryIfDue();
  void NoteWriteFailure(int code, std::string_view what);
  void NoteRecovered();
  void FullCheckpoint();
  void StartCheckpointer();
  void StopCheckpointer();
  void CheckpointLoop(std::filesystem::path path);
  // One background pass; with `restart`, also starts the log over. True when it did.
  bool CheckpointPass(sqlite3* db, bool restart);
  void SetUpWalBound();
  void SetWalLimits(std::int64_t restartAtBytes, std::int64_t capBytes);
  static int WalHook(void* self, sqlite3* db, const char* name, int frames);

  std::filesystem::path dataDir_;
  std::filesystem::path path_;
  Log& log_;
  bool scratch_ = false;
  ValueMap values_;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  bool closed_ = false;
  // This run read the file (or made it): its own writes may merge into it.
  bool readFile_ = false;
  // Nothing is written in this run (a save it could not read, a read-only folder).
  bool notSaving_ = false;
  std::optional<Notice> notice_;

  // Keys whose last write did not reach the file (nullopt = delete).
  std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
  bool pendingDeleteAll_ = false;
  // The open batches and their writes (nullopt = delete), in key order.
  int batchDepth_ = 0;
  std::map<std::string, std::optional<PrefValue>, std::less<>> batch_;
  bool failureLogged_ = false;
  std::chrono::steady_clock::duration retryInterval_ = std::chrono::seconds(1);
  std::chrono::steady_clock::time_point lastRetry_{};

  // The checkpointer owns its own connection; it shares only these. The mutex
  // guards the flags and the interval, never a checkpoint.
  std::thread checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool stopCheckpointer_ = false;
  bool walLong_ = false;  // the log passed restartAtBytes_: start it over
  std::chrono::milliseconds checkpointEvery_{2000};
  std::atomic<std::uint64_t> writesSinceCheckpoint_{0};
  std::mutex passMutex_;  // one checkpoint at a time

  // The write-ahead log under steady writes: past restartAtBytes_ the
  // checkpointer starts it over; past capBytes_ a write waits for that.
  static constexpr int kJournalSizeLimit = 4 << 20;
  static constexpr int kCatchUpFrames = 64;
  std::int64_t restartAtBytes_ = 2 << 20;
  std::int64_t capBytes_ = 7 << 20;
  int frameBytes_ = 1024 + 24;
  int restartFrames_ = 0;  // in frames of this file's page size
  int capFrames_ = 0;
  bool capWaitFailed_ = false;  // main thread only
};

}  // namespace fenomen
