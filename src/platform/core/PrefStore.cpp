#include "platform/core/PrefStore.h"

#include <fmt/chrono.h>
#include <sqlite3.h>
#include <bit>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"

namespace fenomen {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "save.db";
// "FENM": marks the file as ours so a foreign SQLite file is never taken over.
constexpr int kApplicationId = 0x46454E4D;

// The type column. Stored as small integers; never renumber.
enum RowType : int { kTypeInt = 1, kTypeFloat = 2, kTypeText = 3 };

bool IsCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ErrorText(sqlite3* db, int rc) {
  if (db != nullptr) return fmt::format("{} ({})", sqlite3_errmsg(db), rc);
  return fmt::format("{} ({})", sqlite3_errstr(rc), rc);
}

bool Exec(sqlite3* db, const char* sql, int* rcOut = nullptr) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rcOut != nullptr) *rcOut = rc;
  return rc == SQLITE_OK;
}

// Runs a statement that yields one text row (pragmas). nullopt on error.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return std::nullopt;
  std::optional<std::string> out;
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    out = text != nullptr ? text : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    out = "";
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return out;
}

// Floats compare by bits so that 0.0f and -0.0f (or two NaNs) are told apart.
bool SameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return fmt::format("{:%Y%m%d-%H%M%S}", local);
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

}  // namespace

PrefStore::PrefStore(fs::path dataDir, Log& log)
    : dataDir_(std::move(dataDir)), path_(dataDir_ / kFileName), log_(log) {
  lastRetry_ = std::chrono::steady_clock::now();
  Open();
}

PrefStore::~PrefStore() {
  Close();
}

std::int32_t PrefStore::GetInt(std::string_view key, std::int32_t fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v != nullptr ? *v : fallback;
}

float PrefStore::GetFloat(std::string_view key, float fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<float>(&it->second);
  return v != nullptr ? *v : fallback;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
  }
  return std::string(fallback);
}

bool PrefStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PrefStore::SetInt(std::string_view key, std::int32_t value) {
  Put(key, value);
}
void PrefStore::SetFloat(std::string_view key, float value) {
  Put(key, value);
}
void PrefStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

void PrefStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    values_.erase(it);
  } else if (db_ != nullptr || closed_) {
    return;  // the map mirrors the file, so the file has no such row either
  }
  // Without a file the key may still sit in it; the delete waits for the retry.
  Persist(key, nullptr);
}

void PrefStore::DeleteAll() {
  values_.clear();
  pending_.clear();
  batch_.clear();
  pendingDeleteAll_ = true;
  if (closed_) {
    NoteWriteFailure("the store is closed");
    return;
  }
  if (db_ == nullptr) {
    RetryIfDue();
    return;
  }
  int rc = SQLITE_OK;
  if (Exec(db_, "DELETE FROM prefs", &rc)) {
    pendingDeleteAll_ = false;
    writesSinceCheckpoint_.fetch_add(1, std::memory_order_relaxed);
    NoteRecovered();
  } else {
    NoteWriteFailure(ErrorText(db_, rc));
  }
}

std::map<std::string, PrefValue> PrefStore::All() const {
  return {values_.begin(), values_.end()};
}

std::optional<PrefValue> PrefStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void PrefStore::Tick() {
  if (closed_) return;
  if (db_ == nullptr || HasUnsavedChanges()) RetryIfDue();
}

void PrefStore::Checkpoint() {
  if (closed_ || db_ == nullptr) return;
  if (HasUnsavedChanges()) FlushPending();
  FullCheckpoint();
}

void PrefStore::Close() {
  if (closed_) return;
  // A batch still open at the end is written as it stands.
  CommitBatch();
  if (db_ != nullptr && HasUnsavedChanges()) FlushPending();
  StopCheckpointer();
  if (db_ != nullptr) FullCheckpoint();
  CloseDb();
  closed_ = true;
  if (HasUnsavedChanges()) {
    log_.Warning("prefs: closed {} with {} change(s) that could not be written", path_.string(),
                 pending_.size() + (pendingDeleteAll_ ? 1 : 0));
  }
}

// --- opening -----------------------------------------------------------------

bool PrefStore::Open() {
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  std::string error;
  OpenResult result = OpenFile(error);
  if (result == OpenResult::Unusable && MoveAside(error)) result = OpenFile(error);
  if (result != OpenResult::Ok) {
    CloseDb();
    if (!failureLogged_) {
      failureLogged_ = true;
      log_.Warning("prefs: cannot open {} ({}); keeping values in memory and retrying",
                   path_.string(), error);
    }
    return false;
  }
  StartCheckpointer();
  NoteRecovered();
  return true;
}

PrefStore::OpenResult PrefStore::OpenFile(std::string& error) {
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    error = ErrorText(db_, rc);
    return OpenResult::Failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Until the file is accepted, closing must not checkpoint: that would change a file we
  // reject and delete its -wal, and both are kept for whoever looks into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Only another process (a developer's sqlite3 shell) can hold a lock; wait a little for it.
  sqlite3_busy_timeout(db_, 100);

  // Everything up to the load only reads, so a file we reject keeps its bytes.
  auto failWith = [&](int code) {
    error = ErrorText(db_, code);
    return IsCorruption(code) ? OpenResult::Unusable : OpenResult::Failed;
  };
  const auto check = QueryText(db_, "PRAGMA quick_check(1)", rc);
  if (!check) return failWith(rc);
  if (*check != "ok") {
    error = fmt::format("quick_check: {}", *check);
    return OpenResult::Unusable;
  }

  const auto appId = QueryText(db_, "PRAGMA application_id", rc);
  if (!appId) return failWith(rc);
  if (*appId != "0" && *appId != std::to_string(kApplicationId)) {
    error = fmt::format("foreign application id {}", *appId);
    return OpenResult::Unusable;
  }

  // Our table with its exact columns, or an empty file; anything else is someone else's.
  bool hasTable = false;
  {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_,
                            "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                            "'sqlite\\_%' ESCAPE '\\'",
                            -1, &st, nullptr);
    if (rc != SQLITE_OK) return failWith(rc);
    std::string foreign;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (name != nullptr && std::string_view(name) == "prefs") {
        hasTable = true;
      } else if (foreign.empty()) {
        foreign = name != nullptr ? name : "?";
      }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return failWith(rc);
    if (!foreign.empty()) {
      error = fmt::format("foreign table '{}'", foreign);
      return OpenResult::Unusable;
    }
  }
  if (hasTable) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &st, nullptr);
    if (rc != SQLITE_OK) return failWith(rc);
    std::string columns;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      columns += name != nullptr ? name : "?";
      columns += sqlite3_column_int(st, 5) != 0 ? "*," : ",";
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return failWith(rc);
    if (columns != "key*,type,value,") {
      error = fmt::format("unexpected prefs columns {}", columns);
      return OpenResult::Unusable;
    }
  }

  if (hasTable) {
    ValueMap loaded;
    const OpenResult r = LoadAll(loaded, error);
    if (r != OpenResult::Ok) return r;
    // Merged before the write setup so a folder that only reads still shows the saved game.
    // Values written while the file was out of reach are newer than the file's.
    if (values_.empty() && pending_.empty() && !pendingDeleteAll_) {
      values_ = std::move(loaded);
    } else if (!pendingDeleteAll_) {
      for (auto& [key, value] : loaded) {
        if (pending_.find(key) == pending_.end()) values_.insert_or_assign(key, std::move(value));
      }
    }
  }

  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  // Write setup. Failures here mean the folder cannot hold a database right now.
  // A commit writes every page it touches to the WAL, so a changed int costs a whole page:
  // 1 KiB pages write a quarter of the bytes of the default 4 KiB and leave the background
  // checkpoint a quarter of the data to sync (a long fsync stalls appends to the same file).
  // Only takes effect on a new file, before WAL mode fixes the page size.
  if (!hasTable && !Exec(db_, "PRAGMA page_size=1024", &rc)) return failWith(rc);
  const auto mode = QueryText(db_, "PRAGMA journal_mode=WAL", rc);
  if (!mode) return failWith(rc);
  if (*mode != "wal") {
    error = fmt::format("journal mode stays '{}'", *mode);
    return OpenResult::Failed;
  }
  // NORMAL in WAL mode: a commit reaches the OS before it returns, which survives a killed
  // process; only the checkpoint fsyncs. The automatic checkpoint would stall a commit.
  if (!Exec(db_,
            "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; "
            "PRAGMA checkpoint_fullfsync=ON",
            &rc)) {
    return failWith(rc);
  }
  if (!hasTable) {
    const std::string create = fmt::format(
        "BEGIN; CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
        "type INTEGER NOT NULL, value) WITHOUT ROWID; PRAGMA application_id={}; COMMIT",
        kApplicationId);
    if (!Exec(db_, create.c_str(), &rc)) {
      error = ErrorText(db_, rc);
      Exec(db_, "ROLLBACK");
      return IsCorruption(rc) ? OpenResult::Unusable : OpenResult::Failed;
    }
  }
  rc = sqlite3_prepare_v3(db_,
                          "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                          "ON CONFLICT(key) DO UPDATE SET type=excluded.type, value=excluded.value",
                          -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return failWith(rc);
  rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key=?1", -1, SQLITE_PREPARE_PERSISTENT,
                          &remove_, nullptr);
  if (rc != SQLITE_OK) return failWith(rc);
  return OpenResult::Ok;
}

PrefStore::OpenResult PrefStore::LoadAll(ValueMap& out, std::string& error) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
  std::size_t skipped = 0;
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const std::string_view key(keyText != nullptr ? keyText : "",
                                 static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
      const int type = sqlite3_column_int(st, 1);
      const int storage = sqlite3_column_type(st, 2);
      if (type == kTypeInt && storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max()) {
          out.emplace(key, static_cast<std::int32_t>(v));
          continue;
        }
      } else if (type == kTypeFloat &&
                 (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER || storage == SQLITE_NULL)) {
        // SQLite stores a NaN as NULL; the NaN comes back quiet and positive.
        out.emplace(key, storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                : static_cast<float>(sqlite3_column_double(st, 2)));
        continue;
      } else if (type == kTypeText && storage == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        out.emplace(key, std::string(text != nullptr ? text : "",
                                     static_cast<std::size_t>(sqlite3_column_bytes(st, 2))));
        continue;
      }
      ++skipped;
    }
  }
  if (rc != SQLITE_DONE) error = ErrorText(db_, rc);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return IsCorruption(rc) ? OpenResult::Unusable : OpenResult::Failed;
  if (skipped > 0)
    log_.Warning("prefs: skipped {} unreadable row(s) in {}", skipped, path_.string());
  return OpenResult::Ok;
}

void PrefStore::CloseDb() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = nullptr;
  remove_ = nullptr;
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

bool PrefStore::MoveAside(std::string_view reason) {
  CloseDb();
  const fs::path base = WithSuffix(path_, ".corrupt-" + TimeStamp());
  fs::path aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(WithSuffix(aside, "-wal"), ec); ++n) {
    aside = WithSuffix(base, fmt::format("-{}", n));
  }
  fs::rename(path_, aside, ec);
  if (ec) {
    if (!failureLogged_) {
      log_.Error("prefs: {} is unreadable ({}) and cannot be moved to {} ({})", path_.string(),
                 reason, aside.string(), ec.message());
    }
    return false;
  }
  // A stale -wal beside a fresh file would be replayed into it.
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path from = WithSuffix(path_, suffix);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, WithSuffix(aside, suffix), ec);
    if (ec) log_.Warning("prefs: cannot move {} aside ({})", from.string(), ec.message());
  }
  log_.Error("prefs: {} is unreadable ({}); moved it to {} and starting a fresh store",
             path_.string(), reason, aside.string());
  return true;
}

// --- writing -----------------------------------------------------------------

void PrefStore::Put(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it != values_.end() && SameValue(it->second, value)) {
    // Already on disk, or already waiting for the retry.
    if (HasUnsavedChanges()) RetryIfDue();
    return;
  }
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  Persist(it->first, &it->second);
}

PrefStore::Batch::Batch(PrefStore& store) : store_(store) {
  ++store_.batchDepth_;
}

PrefStore::Batch::~Batch() {
  if (--store_.batchDepth_ == 0) store_.CommitBatch();
}

void PrefStore::CommitBatch() {
  if (batch_.empty()) return;
  auto rows = std::move(batch_);
  batch_.clear();
  const bool direct = db_ != nullptr && !closed_ && !pendingDeleteAll_;
  std::string error;
  if (direct) {
    bool ok = Exec(db_, "BEGIN");
    for (auto it = rows.begin(); ok && it != rows.end(); ++it) {
      ok = WriteRow(it->first, it->second ? &*it->second : nullptr);
    }
    if (ok) ok = Exec(db_, "COMMIT");
    if (ok) {
      for (const auto& row : rows) {
        if (const auto p = pending_.find(row.first); p != pending_.end()) pending_.erase(p);
      }
      if (!pending_.empty()) FlushPending();
      NoteRecovered();
      return;
    }
    error = sqlite3_errmsg(db_);
    if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
  }
  // The retry writes everything waiting in one transaction, so the batch
  // stays whole there too.
  for (auto& [key, value] : rows)
    pending_.insert_or_assign(key, std::move(value));
  if (closed_) {
    NoteWriteFailure("the store is closed");
  } else if (direct) {
    NoteWriteFailure(error);
  } else {
    RetryIfDue();
  }
}

void PrefStore::Persist(std::string_view key, const PrefValue* value) {
  if (batchDepth_ > 0) {
    std::optional<PrefValue> entry;
    if (value != nullptr) entry = *value;
    batch_.insert_or_assign(std::string(key), std::move(entry));
    return;
  }
  const bool direct = db_ != nullptr && !closed_ && !pendingDeleteAll_;
  if (direct && WriteRow(key, value)) {
    if (!pending_.empty()) {
      if (const auto p = pending_.find(key); p != pending_.end()) pending_.erase(p);
      // The file takes writes again: catch up now rather than on the next tick.
      if (!pending_.empty()) FlushPending();
    }
    NoteRecovered();
    return;
  }
  const std::string error = direct ? sqlite3_errmsg(db_) : std::string();
  std::optional<PrefValue> entry;
  if (value != nullptr) entry = *value;
  if (const auto p = pending_.find(key); p != pending_.end()) {
    p->second = std::move(entry);
  } else {
    pending_.emplace(std::string(key), std::move(entry));
  }
  if (closed_) {
    NoteWriteFailure("the store is closed");
  } else if (direct) {
    NoteWriteFailure(error);
  } else {
    RetryIfDue();
  }
}

bool PrefStore::WriteRow(std::string_view key, const PrefValue* value) {
  sqlite3_stmt* st = value != nullptr ? upsert_ : remove_;
  // A null pointer would bind NULL, not an empty key.
  sqlite3_bind_text64(st, 1, key.data() != nullptr ? key.data() : "", key.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
  if (value != nullptr) {
    if (const auto* i = std::get_if<std::int32_t>(value)) {
      sqlite3_bind_int(st, 2, kTypeInt);
      sqlite3_bind_int(st, 3, *i);
    } else if (const auto* f = std::get_if<float>(value)) {
      sqlite3_bind_int(st, 2, kTypeFloat);
      sqlite3_bind_double(st, 3, static_cast<double>(*f));  // exact: every float is a double
    } else {
      const auto& s = std::get<std::string>(*value);
      sqlite3_bind_int(st, 2, kTypeText);
      sqlite3_bind_text64(st, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
  }
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) return false;
  writesSinceCheckpoint_.fetch_add(1, std::memory_order_relaxed);
  return true;
}

bool PrefStore::FlushPending() {
  if (db_ == nullptr || closed_) return false;
  int rc = SQLITE_OK;
  bool ok = Exec(db_, "BEGIN", &rc);
  if (ok && pendingDeleteAll_) ok = Exec(db_, "DELETE FROM prefs", &rc);
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    ok = WriteRow(it->first, it->second ? &*it->second : nullptr);
  }
  if (ok) ok = Exec(db_, "COMMIT", &rc);
  if (!ok) {
    const std::string error = sqlite3_errmsg(db_);
    if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
    NoteWriteFailure(error);
    return false;
  }
  pending_.clear();
  pendingDeleteAll_ = false;
  writesSinceCheckpoint_.fetch_add(1, std::memory_order_relaxed);
  NoteRecovered();
  return true;
}

void PrefStore::RetryIfDue() {
  const auto now = std::chrono::steady_clock::now();
  if (closed_ || now - lastRetry_ < retryInterval_) return;
  lastRetry_ = now;
  if (db_ == nullptr && !Open()) return;
  if (HasUnsavedChanges()) FlushPending();
}

void PrefStore::NoteWriteFailure(std::string_view what) {
  lastRetry_ = std::chrono::steady_clock::now();
  if (failureLogged_) return;
  failureLogged_ = true;
  log_.Warning("prefs: cannot write {} ({}); keeping changes in memory and retrying",
               path_.string(), what);
}

void PrefStore::NoteRecovered() {
  if (!failureLogged_ || HasUnsavedChanges() || db_ == nullptr) return;
  failureLogged_ = false;
  log_.Info("prefs: saved state written again to {}", path_.string());
}

// --- checkpoints -------------------------------------------------------------

void PrefStore::FullCheckpoint() {
  // The lock keeps the background pass and this one from racing for the checkpoint lock.
  std::lock_guard lock(checkpointMutex_);
  const int rc =
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK)
    log_.Warning("prefs: checkpoint of {} failed ({})", path_.string(), ErrorText(db_, rc));
  writesSinceCheckpoint_.store(0, std::memory_order_relaxed);
}

void PrefStore::StartCheckpointer() {
  if (checkpointer_.joinable()) return;
  {
    std::lock_guard lock(checkpointMutex_);
    stopCheckpointer_ = false;
  }
  try {
    checkpointer_ = std::thread(&PrefStore::CheckpointLoop, this, path_);
  } catch (const std::system_error& e) {
    log_.Warning("prefs: no background checkpoints ({})", e.what());
  }
}

void PrefStore::StopCheckpointer() {
  if (!checkpointer_.joinable()) return;
  {
    std::lock_guard lock(checkpointMutex_);
    stopCheckpointer_ = true;
  }
  checkpointWake_.notify_all();
  checkpointer_.join();
}

void PrefStore::CheckpointLoop(fs::path path) {
  // Its own connection: the main one is never touched from here.
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  // A first read attaches the connection to the WAL.
  Exec(db, "PRAGMA wal_autocheckpoint=0; SELECT 1 FROM sqlite_master LIMIT 1");
  std::unique_lock lock(checkpointMutex_);
  while (!stopCheckpointer_) {
    const auto every = checkpointEvery_;
    const bool woken = checkpointWake_.wait_for(
        lock, every, [&] { return stopCheckpointer_ || checkpointEvery_ != every; });
    if (woken) continue;
    if (writesSinceCheckpoint_.exchange(0, std::memory_order_relaxed) == 0) continue;
    // PASSIVE never waits for the writer, so a commit on the main thread is not held up.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  lock.unlock();
  sqlite3_close(db);
}

}  // namespace fenomen
