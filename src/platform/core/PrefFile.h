#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace fenomen {

// One stored value: a 32-bit int, a 32-bit float or a text.
using PrefValue = std::variant<std::int32_t, float, std::string>;

// What save.db looks like from SQLite: the checks that tell our file from a
// damaged or foreign one, the rows, and a way to read it that never changes
// the folder. Shared by the store and the save commands.
class PrefFile {
 public:
  static constexpr const char* kFileName = "save.db";
  // "FENM": marks the file as ours so a foreign SQLite file is never taken over.
  static constexpr int kApplicationId = 0x46454E4D;
  // The type column. Stored as small integers; never renumber.
  static constexpr int kTypeInt = 1;
  static constexpr int kTypeFloat = 2;
  static constexpr int kTypeText = 3;

  enum class Status {
    Ok,
    Damaged,  // not a database, a failed check, a foreign schema
    Failed,   // SQLite could not read it now (busy, locked, I/O, no -shm, ...)
  };
  struct Outcome {
    Status status = Status::Ok;
    int code = 0;  // the SQLite result code behind a failure
    std::string error;
  };

  // Checks an open connection: quick_check, application id, and either our
  // table with its exact columns or no table at all. Reads only.
  static Outcome Check(sqlite3* db, bool& hasTable);
  // Every row of the prefs table; rows of an unknown type are counted in
  // `skipped` and left out.
  static Outcome Load(sqlite3* db, const std::function<void(std::string_view, PrefValue)>& row,
                      std::size_t& skipped);

  // Every key of `file`, read without writing anything next to it: no repair,
  // no new -wal or -shm files, a damaged file left where it is. Works in a
  // read-only folder too. nullopt, with `error`, when it cannot be read.
  static std::optional<std::map<std::string, PrefValue>> ReadOnly(const std::filesystem::path& file,
                                                                  std::string& error);

  // A short reason for a player: "the disk is full".
  static std::string_view PlainReason(int code);
  // The text id that says it in the player's language ("save.reason.disk_full").
  static std::string_view ReasonId(int code);
  static bool IsCorruption(int code);
  static bool IsReadOnly(int code);
  static std::string ErrorText(sqlite3* db, int code);
};

}  // namespace fenomen
