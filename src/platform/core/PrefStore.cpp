#include "platform/core/PrefStore.h"

#include <fmt/chrono.h>
#include <sqlite3.h>
#include <algorithm>
#include <bit>
#include <ctime>
#include <system_error>

#include <unistd.h>

#include "platform/core/Log.h"

namespace fenomen {

namespace fs = std::filesystem;

namespace {

// Floats compare by bits so that 0.0f and -0.0f (or two NaNs) are told apart.
bool SameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

bool Exec(sqlite3* db, const char* sql, int* rcOut = nullptr) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rcOut != nullptr) *rcOut = rc;
  return rc == SQLITE_OK;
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

// Failures that pass: another process holding a lock, a disk that is full or
// failing for a moment, an index file that cannot be made right now.
bool IsTransient(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_PROTOCOL:
      return true;
    default:
      return false;
  }
}

PrefStore::Notice ReadOnlyNotice() {
  return {
      "The save folder is read-only: you play from your saved game, but new progress can't "
      "be saved.",
      "notice.save.read_only"};
}

nlohmann::json ReasonArgs(int code) {
  return {{"reason", {{"textId", PrefFile::ReasonId(code)}}}};
}

PrefStore::Notice WriteNotice(int code) {
  return {fmt::format("Progress can't be saved right now: {}.", PrefFile::PlainReason(code)),
          "notice.save.failing", ReasonArgs(code)};
}

}  // namespace

PrefStore::PrefStore(fs::path dataDir, Log& log, PrefStoreOptions options)
    : dataDir_(std::move(dataDir)),
      path_(dataDir_ / PrefFile::kFileName),
      log_(log),
      scratch_(options.scratch) {
  lastRetry_ = std::chrono::steady_clock::now();
  OpenAtStart(options.startRetryFor);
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
  } else if (readFile_ || closed_) {
    return;  // the map mirrors the file, so the file has no such row either
  }
  // A file this run never read may still hold the key; the delete waits for it.
  Persist(key, nullptr);
}

void PrefStore::DeleteAll() {
  values_.clear();
  pending_.clear();
  batch_.clear();
  pendingDeleteAll_ = true;
  if (closed_) {
    NoteWriteFailure(SQLITE_MISUSE, "the store is closed");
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
    NoteWriteFailure(rc, PrefFile::ErrorText(db_, rc));
  }
}

bool PrefStore::ReplaceAll(const std::map<std::string, PrefValue>& values) {
  if (db_ == nullptr || closed_) return false;
  // What waits from earlier writes is replaced as well.
  int rc = SQLITE_OK;
  bool ok = Exec(db_, "BEGIN IMMEDIATE", &rc) && Exec(db_, "DELETE FROM prefs", &rc);
  for (auto it = values.begin(); ok && it != values.end(); ++it) {
    ok = WriteRow(it->first, &it->second);
    if (!ok) rc = sqlite3_errcode(db_);
  }
  if (ok) ok = Exec(db_, "COMMIT", &rc);
  if (!ok) {
    const std::string error = PrefFile::ErrorText(db_, rc);
    if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
    log_.Warning("prefs: cannot replace the saved state in {} ({})", path_.string(), error);
    return false;
  }
  values_ = ValueMap(values.begin(), values.end());
  pending_.clear();
  pendingDeleteAll_ = false;
  writesSinceCheckpoint_.fetch_add(1, std::memory_order_relaxed);
  NoteRecovered();
  return true;
}

std::map<std::string, PrefValue> PrefStore::All() const {
  return {values_.begin(), values_.end()};
}

std::optional<PrefValue> PrefStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::optional<PrefStore::Notice> PrefStore::TakeStoreNotice() {
  std::optional<Notice> out = std::move(notice_);
  notice_.reset();
  return out;
}

std::optional<std::string> PrefStore::TakeNotice() {
  std::optional<Notice> notice = TakeStoreNotice();
  if (!notice) return std::nullopt;
  return std::move(notice->text);
}

std::optional<std::map<std::string, PrefValue>> PrefStore::ReadFolder(const fs::path& dataDir,
                                                                      std::string& error) {
  return PrefFile::ReadOnly(dataDir / PrefFile::kFileName, error);
}

void PrefStore::Tick() {
  if (closed_ || notSaving_) return;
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
  StopCheckpointer();
  // The last chance for writes that wait on a folder that was out of reach.
  if (db_ == nullptr && !notSaving_ && HasUnsavedChanges()) Reopen();
  if (db_ != nullptr) {
    if (HasUnsavedChanges()) FlushPending();
    // TRUNCATE empties the log: on a full disk that is the space the writes
    // still waiting need, so they get one more try after it.
    FullCheckpoint();
    if (HasUnsavedChanges() && FlushPending()) FullCheckpoint();
  }
  CloseDb();
  closed_ = true;
  if (HasUnsavedChanges()) {
    log_.Warning("prefs: closed {} with {} change(s) that could not be written", path_.string(),
                 UnsavedCount());
  }
}

// --- opening -----------------------------------------------------------------

void PrefStore::OpenAtStart(std::chrono::milliseconds retryFor) {
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  const auto giveUpAt = std::chrono::steady_clock::now() + retryFor;
  bool waitLogged = false;
  // A save this user may not write is only read (SQLite would take seconds to find out
  // through an index file it may not write).
  const bool writable = !SaveHasContent() || MayWriteSave();
  for (;;) {
    std::string error;
    int code = SQLITE_OK;
    OpenResult result = writable ? OpenFile(error, code) : OpenResult::Failed;
    if (!writable) {
      code = SQLITE_READONLY;
      error = "this user may not write it";
    }
    if (result == OpenResult::Damaged) {
      if (MoveAside(error)) continue;  // a fresh file takes its place
      CloseDb();
      StopSaving({fmt::format("Your saved game can't be opened ({}). This game won't be saved, "
                              "and your saved game is left as it was.",
                              PrefFile::PlainReason(code)),
                  "notice.save.damaged", ReasonArgs(code)});
      return;
    }
    if (result == OpenResult::Ok) {
      StartCheckpointer();
      return;
    }
    CloseDb();
    const bool exists = SaveHasContent();
    const bool readOnly = PrefFile::IsReadOnly(code);
    if (!readOnly && exists && IsTransient(code) && std::chrono::steady_clock::now() < giveUpAt) {
      if (!waitLogged) {
        waitLogged = true;
        log_.Info("prefs: {} cannot be opened yet ({}); trying again", path_.string(), error);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      continue;
    }
    // A save SQLite cannot open here may still be read as it stands (a read-only folder, an
    // index file that cannot be made); then the game plays from it without writing.
    bool readAlone = false;
    const int primary = code & 0xff;
    if (exists && !readFile_ && primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
      std::string readError;
      if (auto rows = PrefFile::ReadOnly(path_, readError)) {
        values_ = ValueMap(rows->begin(), rows->end());
        readFile_ = true;
        readAlone = true;
      } else {
        error += "; reading it alone: " + readError;
      }
    }
    const bool folderReadOnly = readOnly || ::access(dataDir_.c_str(), W_OK) != 0;
    if ((readOnly && readFile_) || readAlone) {
      log_.Warning("prefs: cannot write {} ({}); playing from it without saving", path_.string(),
                   error);
      StopSaving(folderReadOnly
                     ? ReadOnlyNotice()
                     : Notice{fmt::format("Your saved game was loaded, but progress can't be "
                                          "saved right now: {}.",
                                          PrefFile::PlainReason(code)),
                              "notice.save.loaded_not_saving", ReasonArgs(code)});
    } else if (exists && !readFile_) {
      // Whatever this run wrote there would be a fresh game's values over the real ones.
      log_.Warning(
          "prefs: cannot open {} ({}); this run keeps its changes in memory and writes "
          "nothing into it",
          path_.string(), error);
      StopSaving({fmt::format("Your saved game can't be opened right now ({}). This game won't be "
                              "saved, and your saved game is left as it was.",
                              PrefFile::PlainReason(code)),
                  "notice.save.cannot_open", ReasonArgs(code)});
    } else {
      // Nothing here to lose (no save yet, or one already read): keep trying.
      log_.Warning("prefs: cannot open {} ({}); keeping values in memory and retrying",
                   path_.string(), error);
      failureLogged_ = true;
      notice_ = WriteNotice(code);
    }
    return;
  }
}

bool PrefStore::Reopen() {
  std::string error;
  int code = SQLITE_OK;
  const OpenResult result = OpenFile(error, code);
  if (result == OpenResult::Ok) {
    StartCheckpointer();
    NoteRecovered();
    return true;
  }
  CloseDb();
  if (result == OpenResult::NotOurs) {
    log_.Warning("prefs: {} ({}); this run keeps its changes in memory", path_.string(), error);
    notSaving_ = true;
  }
  return false;
}

bool PrefStore::MayWriteSave() const {
  // The folder, the file and whichever of its -wal and -shm exist.
  if (::access(dataDir_.c_str(), W_OK) != 0 || ::access(path_.c_str(), W_OK) != 0) return false;
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path side = WithSuffix(path_, suffix);
    if (::access(side.c_str(), F_OK) == 0 && ::access(side.c_str(), W_OK) != 0) return false;
  }
  return true;
}

bool PrefStore::SaveHasContent() const {
  std::error_code ec;
  return fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) > 0 && !ec;
}

void PrefStore::StopSaving(Notice notice) {
  notSaving_ = true;
  notice_ = std::move(notice);
}

PrefStore::OpenResult PrefStore::OpenFile(std::string& error, int& code) {
  code = sqlite3_open_v2(path_.c_str(), &db_,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto failWith = [&](int rc) {
    code = rc;
    error = PrefFile::ErrorText(db_, rc);
    return PrefFile::IsCorruption(rc) ? OpenResult::Damaged : OpenResult::Failed;
  };
  if (code != SQLITE_OK) return failWith(code);
  sqlite3_extended_result_codes(db_, 1);
  // Until the file is accepted, closing must not checkpoint: that would change a file we
  // reject and delete its -wal, and both are kept for whoever looks into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Only another process (a developer's sqlite3 shell) can hold a lock; wait a little for it.
  sqlite3_busy_timeout(db_, 100);

  // Everything up to the load only reads, so a file we reject keeps its bytes.
  bool hasTable = false;
  const PrefFile::Outcome check = PrefFile::Check(db_, hasTable);
  if (check.status != PrefFile::Status::Ok) {
    code = check.code;
    error = check.error;
    return check.status == PrefFile::Status::Damaged ? OpenResult::Damaged : OpenResult::Failed;
  }
  if (hasTable) {
    ValueMap loaded;
    std::size_t skipped = 0;
    const PrefFile::Outcome load = PrefFile::Load(
        db_, [&loaded](std::string_view key, PrefValue v) { loaded.emplace(key, std::move(v)); },
        skipped);
    if (load.status != PrefFile::Status::Ok) {
      code = load.code;
      error = load.error;
      return load.status == PrefFile::Status::Damaged ? OpenResult::Damaged : OpenResult::Failed;
    }
    if (skipped > 0) {
      log_.Warning("prefs: skipped {} unreadable row(s) in {}", skipped, path_.string());
    }
    const bool haveOwn = !values_.empty() || HasUnsavedChanges();
    if (!readFile_ && haveOwn && !loaded.empty()) {
      error = "a saved game appeared there that this run never read";
      return OpenResult::NotOurs;
    }
    // Merged before the write setup so a folder that only reads still shows the saved game.
    // Values written while the file was out of reach are newer than the file's.
    if (!haveOwn) {
      values_ = std::move(loaded);
    } else if (!pendingDeleteAll_) {
      for (auto& [key, value] : loaded) {
        if (pending_.find(key) == pending_.end()) values_.insert_or_assign(key, std::move(value));
      }
    }
    readFile_ = true;
  }
  // A file that could only be opened for reading (no write permission) is read-only.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    code = SQLITE_READONLY;
    error = "the file may only be read";
    return OpenResult::Failed;
  }

  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  // Write setup. Failures here mean the folder cannot hold a database right now.
  // A commit writes every page it touches to the WAL, so a changed int costs a whole page:
  // 1 KiB pages write a quarter of the bytes of the default 4 KiB and leave the background
  // checkpoint a quarter of the data to sync (a long fsync stalls appends to the same file).
  // Only takes effect on a new file, before WAL mode fixes the page size.
  int rc = SQLITE_OK;
  if (!hasTable && !Exec(db_, "PRAGMA page_size=1024", &rc)) return failWith(rc);
  if (scratch_) return OpenScratch(hasTable, error, code);
  const std::string modeSql = "PRAGMA journal_mode=WAL";
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db_, modeSql.c_str(), -1, &st, nullptr);
  if (rc != SQLITE_OK) return failWith(rc);
  rc = sqlite3_step(st);
  std::string mode;
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    mode = text != nullptr ? text : "";
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_OK) return failWith(rc);
  if (mode != "wal") {
    code = SQLITE_CANTOPEN;
    error = fmt::format("journal mode stays '{}'", mode);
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
        PrefFile::kApplicationId);
    if (!Exec(db_, create.c_str(), &rc)) {
      const OpenResult result = failWith(rc);
      Exec(db_, "ROLLBACK");
      return result;
    }
    readFile_ = true;  // ours from its first byte
  }
  SetUpWalBound();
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
    log_.Error("prefs: {} is unreadable ({}) and cannot be moved to {} ({})", path_.string(),
               reason, aside.string(), ec.message());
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
  int code = SQLITE_OK;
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
    code = sqlite3_extended_errcode(db_);
    error = PrefFile::ErrorText(db_, code);
    if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
  }
  // The retry writes everything waiting in one transaction, so the batch
  // stays whole there too.
  for (auto& [key, value] : rows)
    pending_.insert_or_assign(key, std::move(value));
  if (closed_) {
    NoteWriteFailure(SQLITE_MISUSE, "the store is closed");
  } else if (direct) {
    NoteWriteFailure(code, error);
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
  const int code = direct ? sqlite3_extended_errcode(db_) : SQLITE_OK;
  const std::string error = direct ? PrefFile::ErrorText(db_, code) : std::string();
  std::optional<PrefValue> entry;
  if (value != nullptr) entry = *value;
  if (const auto p = pending_.find(key); p != pending_.end()) {
    p->second = std::move(entry);
  } else {
    pending_.emplace(std::string(key), std::move(entry));
  }
  if (closed_) {
    NoteWriteFailure(SQLITE_MISUSE, "the store is closed");
  } else if (direct) {
    NoteWriteFailure(code, error);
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
      sqlite3_bind_int(st, 2, PrefFile::kTypeInt);
      sqlite3_bind_int(st, 3, *i);
    } else if (const auto* f = std::get_if<float>(value)) {
      sqlite3_bind_int(st, 2, PrefFile::kTypeFloat);
      sqlite3_bind_double(st, 3, static_cast<double>(*f));  // exact: every float is a double
    } else {
      const auto& s = std::get<std::string>(*value);
      sqlite3_bind_int(st, 2, PrefFile::kTypeText);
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
    if (!ok) rc = sqlite3_extended_errcode(db_);
  }
  if (ok) ok = Exec(db_, "COMMIT", &rc);
  if (!ok) {
    const std::string error = PrefFile::ErrorText(db_, rc);
    if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
    NoteWriteFailure(rc, error);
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
  if (closed_ || notSaving_ || now - lastRetry_ < retryInterval_) return;
  lastRetry_ = now;
  if (db_ == nullptr && !Reopen()) return;
  if (HasUnsavedChanges()) FlushPending();
}

void PrefStore::NoteWriteFailure(int code, std::string_view what) {
  lastRetry_ = std::chrono::steady_clock::now();
  if (failureLogged_) return;
  failureLogged_ = true;
  log_.Warning("prefs: cannot write {} ({}); keeping changes in memory and retrying",
               path_.string(), what);
  if (!closed_ && !notSaving_) notice_ = WriteNotice(code);
}

void PrefStore::NoteRecovered() {
  if (!failureLogged_ || HasUnsavedChanges() || db_ == nullptr) return;
  failureLogged_ = false;
  log_.Info("prefs: saved state written again to {}", path_.string());
}

// --- checkpoints -------------------------------------------------------------

namespace {

// Yields, then waits in steps of a few tens of microseconds, for up to
// kLimitMs in all. The locks the store's two connections take from each other
// are held for microseconds to a fraction of a millisecond, and SQLite's own
// handler would sleep a whole millisecond at the first try; two threads that
// both sleep between tries can keep missing each other's gaps for longer.
template <int kLimitMs>
int ShortBusyWait(void*, int count) {
  thread_local std::chrono::steady_clock::time_point since;
  const auto now = std::chrono::steady_clock::now();
  if (count == 0) since = now;
  if (now - since > std::chrono::milliseconds(kLimitMs)) return 0;
  if (count < 200) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  return 1;
}

}  // namespace

int PrefStore::WalHook(void* self, sqlite3*, const char*, int frames) {
  auto* store = static_cast<PrefStore*>(self);
  if (frames < store->restartFrames_) {
    store->capWaitFailed_ = false;
    return SQLITE_OK;
  }
  std::unique_lock lock(store->checkpointMutex_);
  if (!store->walLong_) {
    store->walLong_ = true;
    store->checkpointWake_.notify_all();
  }
  // Writes outran the checkpointer (a starved thread): let it restart the log before any
  // more, so the file stays bounded. Called after the commit, with no lock held. A log that
  // cannot restart (another program reading it) must not slow every write: once is enough.
  if (frames >= store->capFrames_ && !store->capWaitFailed_ && !store->stopCheckpointer_ &&
      store->checkpointer_.joinable()) {
    store->capWaitFailed_ = !store->checkpointWake_.wait_for(
        lock, std::chrono::seconds(1),
        [store] { return !store->walLong_ || store->stopCheckpointer_; });
  }
  return SQLITE_OK;
}

void PrefStore::SetUpWalBound() {
  int rc = SQLITE_OK;
  sqlite3_stmt* st = nullptr;
  int pageSize = 4096;
  if (sqlite3_prepare_v2(db_, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    pageSize = sqlite3_column_int(st, 0);
  }
  sqlite3_finalize(st);
  // A frame is a page and its 24-byte header.
  frameBytes_ = std::max(pageSize, 512) + 24;
  SetWalLimits(restartAtBytes_, capBytes_);
  // A log that did grow past this (one big import) is cut back when it restarts.
  const std::string limit = fmt::format("PRAGMA journal_size_limit={}", kJournalSizeLimit);
  if (!Exec(db_, limit.c_str(), &rc)) {
    log_.Warning("prefs: no journal size limit ({})", PrefFile::ErrorText(db_, rc));
  }
  sqlite3_wal_hook(db_, &PrefStore::WalHook, this);
  sqlite3_busy_handler(db_, &ShortBusyWait<100>, nullptr);
}

void PrefStore::SetWalLimits(std::int64_t restartAtBytes, std::int64_t capBytes) {
  restartAtBytes_ = restartAtBytes;
  capBytes_ = capBytes;
  restartFrames_ =
      static_cast<int>(std::clamp<std::int64_t>(restartAtBytes_ / frameBytes_, 1, INT32_MAX - 1));
  capFrames_ = static_cast<int>(
      std::clamp<std::int64_t>(capBytes_ / frameBytes_, restartFrames_ + 1, INT32_MAX));
}

PrefStore::OpenResult PrefStore::OpenScratch(bool hasTable, std::string& error, int& code) {
  int rc = SQLITE_OK;
  if (!Exec(db_,
            "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF",
            &rc)) {
    code = rc;
    error = PrefFile::ErrorText(db_, rc);
    return OpenResult::Failed;
  }
  if (!hasTable) {
    const std::string create = fmt::format(
        "BEGIN; CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
        "type INTEGER NOT NULL, value) WITHOUT ROWID; PRAGMA application_id={}; COMMIT",
        PrefFile::kApplicationId);
    if (!Exec(db_, create.c_str(), &rc)) {
      Exec(db_, "ROLLBACK");
      code = rc;
      error = PrefFile::ErrorText(db_, rc);
      return OpenResult::Failed;
    }
    readFile_ = true;
  }
  rc = sqlite3_prepare_v3(db_,
                          "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                          "ON CONFLICT(key) DO UPDATE SET type=excluded.type, value=excluded.value",
                          -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key=?1", -1, SQLITE_PREPARE_PERSISTENT,
                            &remove_, nullptr);
  }
  if (rc != SQLITE_OK) {
    code = rc;
    error = PrefFile::ErrorText(db_, rc);
    return OpenResult::Failed;
  }
  return OpenResult::Ok;
}

void PrefStore::FullCheckpoint() {
  // Keeps the background pass and this one from racing for the checkpoint lock.
  std::lock_guard pass(passMutex_);
  const int rc =
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK)
    log_.Warning("prefs: checkpoint of {} failed ({})", path_.string(),
                 PrefFile::ErrorText(db_, rc));
  writesSinceCheckpoint_.store(0, std::memory_order_relaxed);
}

void PrefStore::StartCheckpointer() {
  if (checkpointer_.joinable() || scratch_) return;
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
  sqlite3_busy_handler(db, &ShortBusyWait<50>, nullptr);
  // A first read attaches the connection to the WAL.
  Exec(db, "PRAGMA wal_autocheckpoint=0; SELECT 1 FROM sqlite_master LIMIT 1");
  std::unique_lock lock(checkpointMutex_);
  int failedRestarts = 0;
  while (!stopCheckpointer_) {
    const auto every = checkpointEvery_;
    const bool woken = checkpointWake_.wait_for(
        lock, every, [&] { return stopCheckpointer_ || walLong_ || checkpointEvery_ != every; });
    if (stopCheckpointer_) break;
    const bool restart = walLong_;
    if (woken && !restart) continue;
    if (writesSinceCheckpoint_.exchange(0, std::memory_order_relaxed) == 0 && !restart) continue;
    lock.unlock();
    const bool restarted = CheckpointPass(db, restart);
    lock.lock();
    if (restarted) {
      walLong_ = false;
      failedRestarts = 0;
      checkpointWake_.notify_all();
    } else if (restart) {
      // Held up by the writer, or by a reader of the old log: try again soon, then less often.
      const auto pause = std::chrono::milliseconds(1 << std::min(failedRestarts++, 8));
      checkpointWake_.wait_for(lock, pause, [&] { return stopCheckpointer_; });
    }
  }
  lock.unlock();
  sqlite3_close(db);
}

bool PrefStore::CheckpointPass(sqlite3* db, bool restart) {
  std::lock_guard pass(passMutex_);
  // PASSIVE never waits for the writer, so a commit on the main thread is not held up: it
  // copies the log into the database and syncs it while writes go on.
  int frames = 0;
  int copied = 0;
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
  if (!restart) return false;
  // Frames written during that pass: copy them too, until few are left.
  for (int i = 0; i < 8 && frames - copied > kCatchUpFrames; ++i)
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
  // RESTART holds the writer's lock only while it copies those few frames and syncs, then
  // lets the next write start the log from its beginning.
  return sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, &frames, &copied) ==
         SQLITE_OK;
}

}  // namespace fenomen
