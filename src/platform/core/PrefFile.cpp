/*
 * Reads a save database without changing it and decides whether it is ours, damaged or foreign.
 * ReadOnly picks how to open the file: alone, through its live log and index, or as a temporary
 * copy. Each way ends in ReadUri, which opens a connection, runs Check, then Load if the table
 * exists, and closes it. SQLite codes may carry extra detail above the low byte, so the
 * classifying functions mask it off before comparing.
 */
#include "platform/core/PrefFile.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <limits>
#include <system_error>

namespace fenomen {

namespace fs = std::filesystem;

namespace {

// The text comes from the connection's latest error, so call this before the handle is closed or
// used for something else.
PrefFile::Outcome Fail(sqlite3* db, int code) {
  return {PrefFile::IsCorruption(code) ? PrefFile::Status::Damaged : PrefFile::Status::Failed, code,
          PrefFile::ErrorText(db, code)};
}

// For content that SQLite reads without error but that is not a valid save. It borrows
// SQLITE_CORRUPT so that code-based tests such as IsCorruption and PlainReason agree with the
// status.
PrefFile::Outcome Damaged(std::string error) {
  return {PrefFile::Status::Damaged, SQLITE_CORRUPT, std::move(error)};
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
    // A statement without rows gives an empty string, which callers can tell from nullopt, the
    // sign of an error.
    out = "";
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return out;
}

// "file:" URI of a path, every byte that could mean something there escaped.
std::string FileUri(const fs::path& path, std::string_view query) {
  std::string uri = "file:";
  for (const char c : path.string()) {
    // Unsigned, so that bytes above 0x7F format as two hex digits: a space becomes %20, and the
    // UTF-8 pair for é becomes %C3%A9. An unescaped '?' in a folder name would start the query
    // early.
    const auto b = static_cast<unsigned char>(c);
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                       b == '/' || b == '-' || b == '_' || b == '.' || b == '~';
    uri += plain ? std::string(1, c) : fmt::format("%{:02X}", b);
  }
  uri += '?';
  uri += query;
  return uri;
}

// Appends to the whole name and keeps the extension: save.db gives save.db-wal, the name SQLite
// looks for.
fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// A valid database without the prefs table gives an empty map; nullopt means it could not be read.
// On return `code` is the result of the last stage reached.
std::optional<std::map<std::string, PrefValue>> ReadUri(const std::string& uri, std::string& error,
                                                        int& code) {
  sqlite3* db = nullptr;
  code = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  std::optional<std::map<std::string, PrefValue>> out;
  if (code != SQLITE_OK) {
    error = PrefFile::ErrorText(db, code);
    // A failed open usually still leaves a handle to release, and its error text has to be read
    // first.
    sqlite3_close(db);
    return out;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 200);
  bool hasTable = false;
  PrefFile::Outcome outcome = PrefFile::Check(db, hasTable);
  std::map<std::string, PrefValue> rows;
  std::size_t skipped = 0;
  if (outcome.status == PrefFile::Status::Ok && hasTable) {
    // The key view points into SQLite's row buffer, so emplace copies it into a string of its own.
    outcome = PrefFile::Load(
        db, [&rows](std::string_view key, PrefValue v) { rows.emplace(key, std::move(v)); },
        skipped);
  }
  // The outcome owns its error text, so it stays usable after the close.
  sqlite3_close(db);
  code = outcome.code;
  if (outcome.status != PrefFile::Status::Ok) {
    error = outcome.error;
    return out;
  }
  out = std::move(rows);
  return out;
}

// A private copy of the file and its -wal in a fresh temp folder, so SQLite
// may replay the log there. Removed with the folder.
class ScratchCopy {
 public:
  // If any step fails, file_ stays empty, and that is how the caller learns of it.
  explicit ScratchCopy(const fs::path& file) {
    std::string pattern = (fs::temp_directory_path() / "fenomen-save-read-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    // Set before the copying starts, so the destructor removes the folder even when a copy fails.
    dir_ = pattern;
    std::error_code ec;
    const fs::path copy = dir_ / PrefFile::kFileName;
    fs::copy_file(file, copy, ec);
    if (!ec && fs::exists(WithSuffix(file, "-wal"), ec)) {
      fs::copy_file(WithSuffix(file, "-wal"), WithSuffix(copy, "-wal"), ec);
    }
    if (!ec) file_ = copy;
  }
  ~ScratchCopy() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  ScratchCopy(const ScratchCopy&) = delete;
  ScratchCopy& operator=(const ScratchCopy&) = delete;
  const fs::path& File() const { return file_; }

 private:
  fs::path dir_;
  fs::path file_;
};

}  // namespace

// Example: SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
bool PrefFile::IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool PrefFile::IsReadOnly(int code) {
  return (code & 0xff) == SQLITE_READONLY;
}

std::string PrefFile::ErrorText(sqlite3* db, int code) {
  if (db != nullptr) return fmt::format("{} ({})", sqlite3_errmsg(db), code);
  return fmt::format("{} ({})", sqlite3_errstr(code), code);
}

// The result is a fragment that callers put inside a sentence, hence no capital or full stop. The
// case groups match those in ReasonId; change both together.
std::string_view PrefFile::PlainReason(int code) {
  switch (code & 0xff) {
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_READONLY:
      return "the save folder is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another program is using the save";
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "the save folder may not be written";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "the save file is damaged";
    case SQLITE_IOERR:
      return "the disk reported an error";
    case SQLITE_CANTOPEN:
      return "the save files cannot be opened";
    default:
      return "the save file cannot be written";
  }
}

std::string_view PrefFile::ReasonId(int code) {
  switch (code & 0xff) {
    case SQLITE_FULL:
      return "save.reason.disk_full";
    case SQLITE_READONLY:
      return "save.reason.read_only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "save.reason.busy";
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "save.reason.no_permission";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "save.reason.damaged";
    case SQLITE_IOERR:
      return "save.reason.disk_error";
    case SQLITE_CANTOPEN:
      return "save.reason.cannot_open";
    default:
      return "save.reason.cannot_write";
  }
}

// Use hasTable only when the status is Ok: it can already be true when a later test rejects the
// file.
PrefFile::Outcome PrefFile::Check(sqlite3* db, bool& hasTable) {
  hasTable = false;
  int rc = SQLITE_OK;
  const auto check = QueryText(db, "PRAGMA quick_check(1)", rc);
  if (!check) return Fail(db, rc);
  if (*check != "ok") return Damaged(fmt::format("quick_check: {}", *check));

  const auto appId = QueryText(db, "PRAGMA application_id", rc);
  if (!appId) return Fail(db, rc);
  // SQLite reports 0 when no id was ever set, as in a new file, so 0 passes here and the table
  // tests below decide.
  if (*appId != "0" && *appId != std::to_string(kApplicationId)) {
    return Damaged(fmt::format("foreign application id {}", *appId));
  }

  // Our table with its exact columns, or an empty file; anything else is someone else's.
  sqlite3_stmt* st = nullptr;
  // An underscore is a wildcard in LIKE, so it is escaped to exclude just SQLite's own sqlite_
  // tables.
  rc = sqlite3_prepare_v2(db,
                          "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                          "'sqlite\\_%' ESCAPE '\\'",
                          -1, &st, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc);
  std::string foreign;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (name != nullptr && std::string_view(name) == "prefs") {
      hasTable = true;
    } else if (foreign.empty()) {
      // One foreign table rejects the file even if prefs is there too; the first name found goes
      // into the message.
      foreign = name != nullptr ? name : "?";
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return Fail(db, rc);
  if (!foreign.empty()) return Damaged(fmt::format("foreign table '{}'", foreign));
  if (!hasTable) return {};

  // Column 1 of table_info is the name and column 5 the position in the primary key, 0 if outside
  // it. Key columns get a star, so an added column "note" gives "key*,type,value,note," and is
  // rejected. Declared types are not compared.
  rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc);
  std::string columns;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    columns += name != nullptr ? name : "?";
    columns += sqlite3_column_int(st, 5) != 0 ? "*," : ",";
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return Fail(db, rc);
  if (columns != "key*,type,value,") {
    return Damaged(fmt::format("unexpected prefs columns {}", columns));
  }
  return {};
}

// Rows are handed over while stepping, so a failure halfway leaves some already delivered. Callers
// collect into a local map and drop it unless the outcome is Ok.
PrefFile::Outcome PrefFile::Load(sqlite3* db,
                                 const std::function<void(std::string_view, PrefValue)>& row,
                                 std::size_t& skipped) {
  skipped = 0;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const std::string_view key(keyText != nullptr ? keyText : "",
                                 static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
      const int type = sqlite3_column_int(st, 1);
      // Read before any column_* call on the value, because a conversion can make the reported
      // type meaningless.
      const int storage = sqlite3_column_type(st, 2);
      if (type == PrefFile::kTypeInt && storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
        // 2147483648 is one past the maximum: it falls through to the skipped count instead of
        // wrapping to a negative number.
        if (v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max()) {
          row(key, static_cast<std::int32_t>(v));
          continue;
        }
      } else if (type == PrefFile::kTypeFloat &&
                 (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER || storage == SQLITE_NULL)) {
        // SQLite stores a NaN as NULL; the NaN comes back quiet and positive.
        row(key, storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                        : static_cast<float>(sqlite3_column_double(st, 2)));
        continue;
      } else if (type == PrefFile::kTypeText && storage == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        row(key, std::string(text != nullptr ? text : "",
                             static_cast<std::size_t>(sqlite3_column_bytes(st, 2))));
        continue;
      }
      // Reached by an unknown type, a value whose storage doesn't fit its type, and an integer out
      // of range.
      ++skipped;
    }
  }
  // Covers a failed prepare as well as a failed step; finalizing the null statement of a failed
  // prepare does nothing.
  const Outcome out = rc == SQLITE_DONE ? Outcome{} : Fail(db, rc);
  sqlite3_finalize(st);
  return out;
}

std::optional<std::map<std::string, PrefValue>> PrefFile::ReadOnly(const fs::path& file,
                                                                   std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    error = fmt::format("{} does not exist", file.string());
    return std::nullopt;
  }
  const fs::path wal = WithSuffix(file, "-wal");
  // An empty -wal holds no commits, so it counts as no log.
  const auto walSize = fs::exists(wal, ec) ? fs::file_size(wal, ec) : 0;
  int code = SQLITE_OK;
  // No log: the file alone is the save, read as it stands (no locks, no side files).
  if (ec || walSize == 0) return ReadUri(FileUri(file, "immutable=1"), error, code);
  // A log with an index we may write: read through them as any reader does. An index we
  // may not write (another user's, a read-only folder) can leave SQLite retrying for seconds
  // before it gives up, so that case reads a copy straight away.
  const fs::path shm = WithSuffix(file, "-shm");
  if (fs::exists(shm, ec) && ::access(shm.c_str(), R_OK | W_OK) == 0) {
    auto rows = ReadUri(FileUri(file, "mode=ro"), error, code);
    // A copy would carry the same damage, and a file locked by another process could change while
    // being copied. Other failures go on to the copy.
    if (rows || IsCorruption(code) || (code & 0xff) == SQLITE_BUSY) return rows;
  }
  // A log SQLite cannot use here (no index, a read-only folder): replay a copy.
  const ScratchCopy copy(file);
  if (copy.File().empty()) {
    error = fmt::format("cannot copy {} to read it", file.string());
    return std::nullopt;
  }
  // The rows are in memory by the time this returns, so the temporary folder can go when `copy`
  // leaves scope.
  auto rows = ReadUri(FileUri(copy.File(), "mode=ro"), error, code);
  if (!rows) error = fmt::format("{} (read from a copy)", error);
  return rows;
}

}  // namespace fenomen
