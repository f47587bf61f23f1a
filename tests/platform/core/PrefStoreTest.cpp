/*
 * Exercises PrefStore on real files. A test writes through one store, closes it, and compares what
 * a reopened store or a separate SQLite connection finds. Faults come from outside the store:
 * planted bytes, a page limit on its connection, a FaultVfs, a lock held by another connection,
 * changed permissions, or a writer process killed in mid-write. An access class sets the retry and
 * checkpoint intervals, so a test decides when that work happens. The same rules recur throughout:
 * accepted values stay readable from memory, a failed write is retried as a unit, and an existing
 * save is not overwritten by a store that couldn't open it.
 */
#include "platform/core/PrefStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <thread>

#include "platform/core/Log.h"
#include "support/FaultVfs.h"
#include "support/KilledWriter.h"
#include "support/RunTool.h"

namespace fenomen {
// Lets tests control a live store's timing and limits. A retry interval of 0s makes the next Tick
// try again, while a very long one keeps Tick from retrying.
class PrefStoreTestAccess {
 public:
  static void SetRetryInterval(PrefStore& store, std::chrono::steady_clock::duration every) {
    store.retryInterval_ = every;
  }
  static void SetCheckpointInterval(PrefStore& store, std::chrono::milliseconds every) {
    {
      // The interval is changed under the mutex, and the lock is released before the notify so
      // that a woken thread can take it at once. Without the notify, a checkpointer asleep on the
      // old interval would notice the new one only after that had run out.
      std::lock_guard lock(store.checkpointMutex_);
      store.checkpointEvery_ = every;
    }
    store.checkpointWake_.notify_all();
  }
  // The store keeps ownership of this handle, so a caller must not close it or use it once the
  // store is gone. Tests need this very connection because SQLite's max_page_count applies to one
  // connection, not to the file.
  static sqlite3* Connection(PrefStore& store) { return store.db_; }
  static void SetWalLimits(PrefStore& store, std::int64_t restartAt, std::int64_t cap) {
    store.SetWalLimits(restartAt, cap);
  }
  // Held, it keeps the background checkpointer from doing anything.
  static std::mutex& CheckpointPass(PrefStore& store) { return store.passMutex_; }
};
}  // namespace fenomen

namespace {

using fenomen::Log;
using fenomen::LogLevel;
using fenomen::PrefStore;
using fenomen::PrefValue;
using Access = fenomen::PrefStoreTestAccess;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

using State = std::map<std::string, PrefValue>;

// Far longer than a test runs, yet finite, so adding it to the current time doesn't overflow as
// duration::max() would.
constexpr auto kNever = std::chrono::hours(24);

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "fenomen-prefstore-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& p) {
  // A missing file reads as an empty string, so callers that must tell missing from empty ask
  // fs::exists first.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A plain SQLite connection, to look at the file the way any other tool would.
class RawDb {
 public:
  explicit RawDb(const fs::path& p) {
    // The create flag lets the bad-file cases build a save.db where there is none yet.
    sqlite3_open_v2(p.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  ~RawDb() { sqlite3_close(db_); }
  // Closing then leaves the -wal as it is, as a killed process would.
  void NoCheckpointOnClose() {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void Exec(const std::string& sql) {
    // The SQL may hold several statements separated by semicolons. An error is recorded and the
    // test goes on; sqlite3_free accepts null, so the one call serves both outcomes.
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (error != nullptr ? error : "?");
    }
    sqlite3_free(error);
  }
  // First column of every row, as text.
  std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      // The result is empty after an error, so a caller that takes .at(0) gets an exception rather
      // than a read past the end.
      return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      // A NULL column gives a null pointer, from which no string can be built, so it is shown as
      // the word NULL.
      out.emplace_back(text != nullptr ? text : "NULL");
    }
    sqlite3_finalize(st);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// The copies a store moved aside, without their -wal/-shm companions.
std::vector<fs::path> MovedAside(const fs::path& dir) {
  // A folder that can't be listed yields an empty result. The sort is there because directory
  // order is unspecified.
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.starts_with("save.db.corrupt") && !companion) out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The level is matched at the start of the line with its brackets, as in "[warning]". An empty
// fragment is found in every line, so leaving it out counts the whole level.
int CountLines(const Log& log, std::string_view level, std::string_view fragment = {}) {
  int n = 0;
  for (const auto& line : log.Lines()) {
    if (line.starts_with(level) && line.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

// Floats compare by bits: -0.0f must stay -0.0f.
bool SameBits(const std::optional<PrefValue>& a, const std::optional<PrefValue>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  // An int 1 and a float 1 are different values here. This check also makes the std::get<float> on
  // b valid below.
  if (a->index() != b->index()) return false;
  // With == the floats 0.0f and -0.0f would pass as equal, although their bits are 0x00000000 and
  // 0x80000000.
  if (const auto* f = std::get_if<float>(&*a)) {
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(*b));
  }
  return *a == *b;
}

// Floats are printed in hexadecimal, which shows two neighbouring values as different where
// rounded decimals might look alike. Texts are cut to 40 bytes with their full size in front,
// since some test values run to thousands of bytes.
std::string Describe(const std::optional<PrefValue>& v) {
  if (!v) return "<absent>";
  if (const auto* i = std::get_if<std::int32_t>(&*v)) return "int " + std::to_string(*i);
  if (const auto* f = std::get_if<float>(&*v)) return fmt::format("float {:a}", *f);
  const auto& s = std::get<std::string>(*v);
  return fmt::format("text({}) '{}'", s.size(), s.substr(0, 40));
}

class PrefStoreTest : public ::testing::Test {
 protected:
  PrefStoreTest() { log_.SetEchoLevel(LogLevel::Error); }
  std::unique_ptr<PrefStore> Open() { return std::make_unique<PrefStore>(dir_, log_); }
  fs::path DbPath() const { return dir_ / "save.db"; }

  // tmp_ must come before dir_, whose initialiser reads it. Stores made by Open() belong to the
  // test bodies, so they close before the log and the folder go away.
  TempDir tmp_;
  fs::path dir_ = tmp_.path() / "data";  // missing on purpose: the store creates it
  Log log_;
};

// --- reads, writes and the file ----------------------------------------------

TEST_F(PrefStoreTest, GettersFallBackForAbsentAndMismatchedKeys) {
  struct Case {
    const char* name;
    std::function<void(PrefStore&)> write;
    std::int32_t getInt, getIntOr42;
    float getFloat, getFloatOr4_5;
    std::string getString, getStringOrDflt;
    bool has;
  };
  // A getter of another type gives the fallback rather than a conversion: after SetFloat of 2.25,
  // GetInt("x", 42) is 42. A stored zero is not absence: after SetInt of 0 the same call gives 0.
  // The last write decides the type, and "X" is a different key from "x".
  const std::vector<Case> cases = {
      {"absent", [](PrefStore&) {}, 0, 42, 0.f, 4.5f, "", "dflt", false},
      {"int zero", [](PrefStore& s) { s.SetInt("x", 0); }, 0, 0, 0.f, 4.5f, "", "dflt", true},
      {"int", [](PrefStore& s) { s.SetInt("x", -7); }, -7, -7, 0.f, 4.5f, "", "dflt", true},
      {"float zero", [](PrefStore& s) { s.SetFloat("x", 0.f); }, 0, 42, 0.f, 0.f, "", "dflt", true},
      {"float", [](PrefStore& s) { s.SetFloat("x", 2.25f); }, 0, 42, 2.25f, 2.25f, "", "dflt",
       true},
      {"empty text", [](PrefStore& s) { s.SetString("x", ""); }, 0, 42, 0.f, 4.5f, "", "", true},
      {"numeric text", [](PrefStore& s) { s.SetString("x", "12"); }, 0, 42, 0.f, 4.5f, "12", "12",
       true},
      {"int overwritten by float",
       [](PrefStore& s) {
         s.SetInt("x", 5);
         s.SetFloat("x", 1.5f);
       },
       0, 42, 1.5f, 1.5f, "", "dflt", true},
      {"text overwritten by int",
       [](PrefStore& s) {
         s.SetString("x", "five");
         s.SetInt("x", 5);
       },
       5, 5, 0.f, 4.5f, "", "dflt", true},
      {"deleted",
       [](PrefStore& s) {
         s.SetInt("x", 3);
         s.DeleteKey("x");
       },
       0, 42, 0.f, 4.5f, "", "dflt", false},
      {"other case only", [](PrefStore& s) { s.SetInt("X", 9); }, 0, 42, 0.f, 4.5f, "", "dflt",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    {
      // The inner scope closes the writing store, so the reopened one has to answer from the disk.
      Log log;
      PrefStore written(dir.path(), log);
      c.write(written);
    }
    Log log;
    PrefStore reopened(dir.path(), log);
    // The store that wrote answers from memory; the reopened one from the file.
    Log log2;
    PrefStore live(dir.path() / "live", log2);
    c.write(live);
    for (PrefStore* s : {&live, &reopened}) {
      SCOPED_TRACE(s == &live ? "live" : "reopened");
      EXPECT_EQ(s->GetInt("x"), c.getInt);
      EXPECT_EQ(s->GetInt("x", 42), c.getIntOr42);
      EXPECT_EQ(s->GetFloat("x"), c.getFloat);
      EXPECT_EQ(s->GetFloat("x", 4.5f), c.getFloatOr4_5);
      EXPECT_EQ(s->GetString("x"), c.getString);
      EXPECT_EQ(s->GetString("x", "dflt"), c.getStringOrDflt);
      EXPECT_EQ(s->HasKey("x"), c.has);
      EXPECT_EQ(s->Find("x").has_value(), c.has);
    }
  }
}

TEST_F(PrefStoreTest, ValuesRoundTripExactlyThroughTheFile) {
  // At 200,000 bytes and more, this value spans many database pages, and its multi-byte characters
  // would show up a length counted in characters instead of bytes.
  std::string longText;
  while (longText.size() < 200'000)
    longText += "Fenomén — ünïcødé 🎮 ключ 名前 ";
  // The less obvious rows: "a\0b" is built with an explicit length of 3, because a C string would
  // stop after "a"; the three spellings of gold must stay three keys; and the empty string is a
  // key like the others.
  const std::vector<std::pair<std::string, PrefValue>> rows = {
      {"int.min", std::numeric_limits<std::int32_t>::min()},
      {"int.max", std::numeric_limits<std::int32_t>::max()},
      {"int.zero", 0},
      {"int.minus.one", -1},
      {"float.0.1", 0.1f},
      {"float.1.7", 1.7f},
      {"float.15M", 15000000.f},
      {"float.third", 1.f / 3.f},
      {"float.minus.zero", -0.0f},
      {"float.denorm.min", std::numeric_limits<float>::denorm_min()},
      {"float.denorm", 1e-40f},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.lowest", std::numeric_limits<float>::lowest()},
      {"float.inf", std::numeric_limits<float>::infinity()},
      {"float.minus.inf", -std::numeric_limits<float>::infinity()},
      {"text.empty", std::string()},
      {"text.long.utf8", longText},
      {"text.with.nul", std::string("a\0b", 3)},
      {"Gold", 1},
      {"gold", 2},
      {"GOLD", std::string("three")},
      {"", 4},
      {"ключ 🎮", 5.5f},
  };
  {
    auto store = Open();
    for (const auto& [key, value] : rows) {
      // The setter is chosen by the type the variant holds. The constexpr branches matter: with
      // ordinary ones the code wouldn't compile, since a text can't be passed to SetInt.
      std::visit(
          [&, &k = key](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>) store->SetInt(k, v);
            if constexpr (std::is_same_v<T, float>) store->SetFloat(k, v);
            if constexpr (std::is_same_v<T, std::string>) store->SetString(k, v);
          },
          value);
    }
    store->SetFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(store->HasUnsavedChanges());
  }
  auto store = Open();
  const auto all = store->All();
  // One more than the table because the NaN is written outside it: only its being a NaN is
  // checked, not its bits.
  EXPECT_EQ(all.size(), rows.size() + 1);
  for (const auto& [key, value] : rows) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(SameBits(store->Find(key), value)) << Describe(store->Find(key));
  }
  // SQLite keeps no NaN (it stores NULL); a NaN must still come back as a NaN float.
  EXPECT_TRUE(std::isnan(store->GetFloat("float.nan", 0.f)));
  EXPECT_EQ(store->GetInt("Gold"), 1);
  EXPECT_EQ(store->GetInt("gold"), 2);
  EXPECT_EQ(store->GetString("GOLD"), "three");

  // Other tools reading save.db see native SQLite types.
  store->Close();
  RawDb raw(DbPath());
  // Sorted by key the rows are float.0.1, int.max and text.long.utf8, hence real, integer, text.
  EXPECT_EQ(raw.Column("SELECT typeof(value) FROM prefs WHERE key IN ('int.max', 'float.0.1', "
                       "'text.long.utf8') ORDER BY key"),
            (std::vector<std::string>{"real", "integer", "text"}));
}

TEST_F(PrefStoreTest, DeletesAndListingSurviveReopen) {
  {
    auto store = Open();
    store->SetInt("b", 1);
    store->SetString("a", "x");
    store->SetFloat("c", 2.f);
    store->SetInt("gone", 3);
    store->DeleteKey("gone");
    // Deleting an absent key must be silent: the test ends by requiring that no warning or error
    // was logged in any of its stores.
    store->DeleteKey("never-there");
    const auto all = store->All();
    std::vector<std::string> keys;
    for (const auto& kv : all)
      keys.push_back(kv.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
  }
  {
    auto store = Open();
    EXPECT_EQ(store->All(),
              (std::map<std::string, PrefValue>{{"a", std::string("x")}, {"b", 1}, {"c", 2.f}}));
    EXPECT_FALSE(store->HasKey("gone"));
    store->DeleteAll();
    EXPECT_TRUE(store->All().empty());
  }
  {
    auto store = Open();
    EXPECT_TRUE(store->All().empty());
    store->SetInt("after", 1);
  }
  // The temporary store lives until the end of this statement, long enough for All() to answer and
  // the comparison to run. Only the key written after DeleteAll may be there.
  EXPECT_EQ(Open()->All(), (std::map<std::string, PrefValue>{{"after", 1}}));
  EXPECT_EQ(CountLines(log_, "[warning]") + CountLines(log_, "[error]"), 0);
}

TEST_F(PrefStoreTest, AScratchSaveKeepsNoLogAndReadsBackAsAnyOther) {
  fenomen::PrefStoreOptions scratch;
  scratch.scratch = true;
  {
    fenomen::PrefStore store(dir_, log_, scratch);
    // The last value written is 499. Together with the text that is set and deleted again, this
    // leaves two rows for the reopened store to find.
    for (int i = 0; i < 500; ++i)
      store.SetFloat("Follower", static_cast<float>(i));
    store.SetString("Nickname", "Zorana");
    store.DeleteKey("Nickname");
    store.SetInt("Gold", 150);
    EXPECT_FALSE(fs::exists(dir_ / "save.db-wal")) << "no write-ahead log to grow";
    EXPECT_FALSE(store.HasUnsavedChanges());
  }
  // What it wrote is an ordinary save file.
  EXPECT_EQ(Open()->All(), (std::map<std::string, PrefValue>{{"Follower", 499.f}, {"Gold", 150}}));
  EXPECT_EQ(CountLines(log_, "[warning]") + CountLines(log_, "[error]"), 0);
}

TEST_F(PrefStoreTest, CheckpointsMoveTheWalIntoTheFile) {
  const fs::path wal = DbPath().string() + "-wal";
  const std::string blob(128 * 1024, 'b');
  {
    auto store = Open();
    // The timer and both size limits are put out of reach, so only the explicit Checkpoint() below
    // can move pages. The 40 values of 128 KiB make 5 MiB, at least 1280 pages of 4096 bytes,
    // which is past the 1000 at which SQLite would step in by itself.
    Access::SetCheckpointInterval(*store, kNever);
    Access::SetWalLimits(*store, std::int64_t{1} << 40, std::int64_t{1} << 40);
    // Over SQLite's default 1000-page auto-checkpoint: it must not run.
    for (int i = 0; i < 40; ++i)
      store->SetString(fmt::format("blob{}", i), blob);
    EXPECT_LT(fs::file_size(DbPath()), 1u << 20);
    EXPECT_GT(fs::file_size(wal), 40u * blob.size());

    store->Checkpoint();
    // A size of zero means the log was truncated. A checkpoint that merely marked it reusable
    // would leave the file at its full length.
    EXPECT_EQ(fs::file_size(wal), 0u);
    EXPECT_GT(fs::file_size(DbPath()), 40u * blob.size());

    store->SetInt("last", 1);
    store->Close();
    // SQLite normally deletes the log when the last connection closes, but an empty one left
    // behind has nothing in it either, so both outcomes are accepted.
    EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0);
    // Closed: later writes stay in memory only.
    store->SetInt("late", 2);
    EXPECT_EQ(store->GetInt("late"), 2);
    EXPECT_TRUE(store->HasUnsavedChanges());
  }
  {
    RawDb raw(DbPath());
    // WAL mode is recorded in the database file itself, so a connection that never asked for it
    // still reports it.
    EXPECT_EQ(raw.Column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // One row comes back, the 1 of "last". The write made after Close was readable from the store
    // but must not have reached the file.
    EXPECT_EQ(raw.Column("SELECT value FROM prefs WHERE key IN ('last', 'late')"),
              std::vector<std::string>{"1"});
  }

  // The background thread checkpoints on its own while the store stays open.
  auto store = Open();
  Access::SetCheckpointInterval(*store, 5ms);
  const auto before = fs::file_size(DbPath());
  for (int i = 0; i < 8; ++i)
    store->SetString(fmt::format("more{}", i), blob);
  // The loop ends once the file has grown by 1 MiB, eight values of 128 KiB. The 20 seconds only
  // bound the wait, so a slow machine costs time rather than a failure. The keys are new, so their
  // rows need fresh room and the file size is a fair measure.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (fs::file_size(DbPath()) < before + 8 * blob.size() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_GE(fs::file_size(DbPath()), before + 8 * blob.size());
}

// Writes as fast as the store takes them, the way the follower count-up stores
// "Follower" every fixed step, and notes the largest -wal seen.
std::uintmax_t WriteSteadily(PrefStore& store, int writes, const fs::path& wal) {
  std::uintmax_t largest = 0;
  for (int i = 0; i < writes; ++i) {
    store.SetFloat("Follower", static_cast<float>(i));
    // The modulus cycles through 3000 keys, so after the first 3000 iterations the writes replace
    // existing rows: the table settles while the log goes on receiving pages.
    store.SetInt(fmt::format("Level{}Answers", i % 3000), i);
    std::error_code ec;
    largest = std::max(largest, fs::file_size(wal, ec));
  }
  return largest;
}

TEST_F(PrefStoreTest, SteadyWritesKeepTheWalSmall) {
  const fs::path wal = DbPath().string() + "-wal";
  auto store = Open();
  // About 40 MB of log written in all.
  const std::uintmax_t largest = WriteSteadily(*store, 20'000, wal);
  // The bound is 8 MiB, well under the total written, so it holds only if the log is emptied and
  // reused while the writes go on.
  EXPECT_LE(largest, 8u << 20);
  EXPECT_FALSE(store->HasUnsavedChanges());
  store.reset();
  auto again = Open();
  EXPECT_EQ(again->GetFloat("Follower"), 19'999.f);
  // This key is written when i % 3000 is 2999. The last such i below 20,000 is 2999 + 5 * 3000 =
  // 17,999.
  EXPECT_EQ(again->GetInt("Level2999Answers"), 17'999);
}

TEST_F(PrefStoreTest, AWriterThatOutrunsTheCheckpointerWaitsForItAtTheCap) {
  const fs::path wal = DbPath().string() + "-wal";
  auto store = Open();
  // The limits are 64 KiB and 256 KiB, small enough for the 3,000 iterations below to reach the
  // cap while the checkpointer is held up. With the allowance for one commit, the largest log
  // accepted is 262,144 + 16,384 = 278,528 bytes.
  Access::SetWalLimits(*store, 64 << 10, 256 << 10);
  std::mutex& pass = Access::CheckpointPass(*store);
  std::unique_lock held(pass);
  // The checkpointer is stuck for a while, as a starved thread would be.
  std::thread release([&held] {
    std::this_thread::sleep_for(300ms);
    held.unlock();
  });
  const std::uintmax_t largest = WriteSteadily(*store, 3'000, wal);
  release.join();
  // One commit may land past the cap before the writer waits.
  EXPECT_LE(largest, (256u << 10) + 16'384);
  EXPECT_FALSE(store->HasUnsavedChanges());
}

// --- bad files ----------------------------------------------------------------

TEST_F(PrefStoreTest, UnusableFileIsMovedAsideAndTheStoreStartsFresh) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& db)> make;
  };
  // The cases fail at different depths: bytes that aren't SQLite at all, valid databases with no
  // prefs table or one of another shape, the expected table under a foreign application_id, and a
  // sound first page followed by ruined ones. The last shows that a readable header and schema are
  // not enough to accept a file.
  const std::vector<Case> cases = {
      {"garbage bytes",
       [](const fs::path& db) {
         // The fixed seed makes the garbage the same on every run.
         std::mt19937 rng(7);
         std::string bytes = "this is definitely not a database\n";
         for (int i = 0; i < 20000; ++i)
           bytes.push_back(static_cast<char>(rng()));
         WriteBytes(db, bytes);
         // The old log has to move along with its database: it belongs to those bytes and must not
         // stay beside the fresh save.db.
         WriteBytes(db.string() + "-wal", "stale wal bytes");
       }},
      {"foreign schema",
       [](const fs::path& db) {
         RawDb raw(db);
         raw.Exec(
             "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT);"
             "INSERT INTO users(name) VALUES('ada')");
       }},
      {"prefs table with other columns",
       [](const fs::path& db) {
         RawDb raw(db);
         raw.Exec(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"
             "INSERT INTO prefs VALUES('gold', '5')");
       }},
      {"another application's file",
       [](const fs::path& db) {
         RawDb raw(db);
         raw.Exec(
             "PRAGMA application_id=1234; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
             "type INTEGER NOT NULL, value) WITHOUT ROWID");
       }},
      {"damaged pages",
       [](const fs::path& db) {
         {
           Log log;
           PrefStore store(db.parent_path(), log);
           for (int i = 0; i < 3000; ++i)
             store.SetInt(fmt::format("key{}", i), i);
         }
         std::string bytes = ReadBytes(db);
         // More than three pages are needed so that there are table pages to ruin. A failed ASSERT
         // leaves only this lambda, not the test around it.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Page 1 (header and schema) stays; every table page after it is trashed.
         for (std::size_t i = 4096; i < bytes.size(); ++i)
           bytes[i] = static_cast<char>(0xA5);
         WriteBytes(db, bytes);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path db = dir.path() / "save.db";
    c.make(db);
    // The bytes are taken before the store opens, because opening is what moves the file away.
    const std::string original = ReadBytes(db);
    const bool hadWal = fs::exists(db.string() + "-wal");
    const std::string originalWal = hadWal ? ReadBytes(db.string() + "-wal") : "";
    Log log;
    log.SetEchoLevel(LogLevel::Error);
    {
      PrefStore store(dir.path(), log);
      const auto aside = MovedAside(dir.path());
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(ReadBytes(aside[0]), original);
      if (hadWal) {
        EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), originalWal);
      }
      EXPECT_EQ(CountLines(log, "[error]", db.string()), 1);
      // The copy's path begins with the save's own path, so a line naming the copy is counted by
      // the check above as well. One hit for each therefore means a single line that names both.
      EXPECT_EQ(CountLines(log, "[error]", aside[0].string()), 1);

      EXPECT_TRUE(store.All().empty());
      store.SetInt("fresh", 1);
      EXPECT_FALSE(store.HasUnsavedChanges());
    }
    PrefStore reopened(dir.path(), log);
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    // The second open must accept the fresh file. Moving it aside too would make the count 2.
    EXPECT_EQ(MovedAside(dir.path()).size(), 1u);
  }
}

TEST_F(PrefStoreTest, RepeatedCorruptionKeepsEveryCopy) {
  fs::create_directories(dir_);
  std::set<std::string> written;
  for (int i = 0; i < 3; ++i) {
    const std::string garbage = fmt::format("garbage number {} {}", i, std::string(5000, 'g'));
    // The previous round's fresh store may have left a log, which must not be paired with the new
    // garbage.
    fs::remove(DbPath().string() + "-wal");
    WriteBytes(DbPath(), garbage);
    written.insert(garbage);
    // The temporary store opens, moves the garbage aside, creates a fresh file and is closed again
    // at the end of the statement.
    Open();
  }
  // All three land within the same second, so the names need a counter.
  std::set<std::string> kept;
  for (const auto& p : MovedAside(dir_))
    kept.insert(ReadBytes(p));
  // Contents are compared, not names. The three garbage texts differ in their number, so a copy
  // overwritten by a later one would leave the set short.
  EXPECT_EQ(kept, written);
}

TEST_F(PrefStoreTest, EmptyFileIsAFreshStore) {
  fs::create_directories(dir_);
  // SQLite treats a file of zero bytes as an empty database, so it has to be used in place and not
  // moved aside as damaged.
  WriteBytes(DbPath(), "");
  Open()->SetInt("gold", 3);
  EXPECT_EQ(Open()->GetInt("gold"), 3);
  EXPECT_TRUE(MovedAside(dir_).empty());
}

// --- failing writes -----------------------------------------------------------

TEST_F(PrefStoreTest, FolderThatCannotHoldADatabaseRunsInMemoryUntilItCan) {
  // Root ignores permissions, so the folder path is made a regular file instead.
  WriteBytes(dir_, "not a folder");
  auto store = Open();
  // With no interval, each Tick tries the file again, so the repeated failure below is a real one.
  Access::SetRetryInterval(*store, 0s);
  EXPECT_EQ(CountLines(log_, "[warning]", dir_.string()), 1);

  store->SetInt("gold", 10);
  store->SetString("name", "Ana");
  store->SetFloat("volume", 0.5f);
  // The deletion has to be remembered along with the writes: "volume" must be missing from memory
  // now and from the file after recovery.
  store->DeleteKey("volume");
  store->Tick();
  EXPECT_EQ(store->GetInt("gold"), 10);
  EXPECT_EQ(store->GetString("name"), "Ana");
  EXPECT_FALSE(store->HasKey("volume"));
  EXPECT_TRUE(store->HasUnsavedChanges());
  // The failed retry and the writes held back add no second warning. The count stays at 1 until
  // the end of the test.
  EXPECT_EQ(CountLines(log_, "[warning]"), 1);

  // The folder becomes usable; a tick before the retry interval leaves it alone.
  fs::remove(dir_);
  fs::create_directories(dir_);
  Access::SetRetryInterval(*store, kNever);
  store->Tick();
  EXPECT_TRUE(store->HasUnsavedChanges());
  // With the long interval, Tick must not even create the file, although the folder could hold it
  // by now.
  EXPECT_FALSE(fs::exists(DbPath()));

  Access::SetRetryInterval(*store, 0s);
  store->Tick();
  EXPECT_FALSE(store->HasUnsavedChanges());
  // Recovery is reported once, when the values held in memory have reached the file.
  EXPECT_EQ(CountLines(log_, "[info]", "written again"), 1);
  EXPECT_EQ(CountLines(log_, "[warning]"), 1);
  EXPECT_EQ(CountLines(log_, "[error]"), 0);
  store.reset();

  EXPECT_EQ(Open()->All(),
            (std::map<std::string, PrefValue>{{"gold", 10}, {"name", std::string("Ana")}}));
}

// --- a save that cannot be opened at start ---------------------------------------

// A player's real progress, and what a first run writes before anything else.
const State kSaved = {{"Nickname", std::string("Zorana")},
                      {"LevelNumber", 2000},
                      {"Gold", 100050},
                      {"Multi", 1401.7f}};

// With `inLog`, one more key stays in a -wal that was never checkpointed, as
// after a crash.
State SeedSave(const fs::path& dir, bool inLog = false) {
  {
    // The store has a scope of its own, so it is closed before the raw connection below touches
    // the file.
    Log log;
    log.SetEchoLevel(LogLevel::Error);
    PrefStore store(dir, log);
    store.SetString("Nickname", "Zorana");
    store.SetInt("LevelNumber", 2000);
    store.SetInt("Gold", 100050);
    store.SetFloat("Multi", 1401.7f);
  }
  State saved = kSaved;
  if (inLog) {
    RawDb raw(dir / "save.db");
    raw.Exec("PRAGMA journal_mode=WAL");
    // This must be set before the connection closes. Otherwise SQLite would fold the log into
    // save.db on closing, and the extra key would no longer be in the log.
    raw.NoCheckpointOnClose();
    // The values follow the table's columns: key, type, value. The row reads back as the int 1, as
    // the returned state expects.
    raw.Exec("INSERT INTO prefs VALUES('Level2000Answers', 1, 1)");
    saved["Level2000Answers"] = 1;
  }
  return saved;
}

// The three keys also exist in kSaved with other values, so if one of them got into the player's
// file, the comparison would show it.
void WriteFirstRun(PrefStore& store) {
  store.SetString("Nickname", "Autoplay");
  store.SetInt("LevelNumber", 3);
  store.SetInt("Gold", 100);
}

// save.db and a -wal with something in it, byte for byte.
std::map<std::string, std::string> SaveBytes(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const char* name : {"save.db", "save.db-wal"}) {
    const fs::path p = dir / name;
    // Missing and empty files are both left out, so a log truncated to nothing compares equal to
    // no log. The regular-file check also passes over the folder that one obstacle puts in the
    // log's place.
    if (fs::is_regular_file(p) && fs::file_size(p) > 0) out[name] = ReadBytes(p);
  }
  return out;
}

// Something that keeps the store from opening an existing save, and its end.
struct Obstacle {
  const char* name;
  bool inLog;     // the save has changes in its -wal
  bool readable;  // it can still be read as it stands
  // put runs after the save is seeded and before the store opens. lift has to undo it completely,
  // because the save is then opened again and compared.
  std::function<void(const fs::path& dir)> put;
  std::function<void(const fs::path& dir)> lift;
};

// Another program holding the file: a shell with the database locked.
class Holder {
 public:
  void Take(const fs::path& dir) {
    raw_ = std::make_unique<RawDb>(dir / "save.db");
    // In WAL mode BEGIN EXCLUSIVE alone still lets readers in. Exclusive locking mode shuts them
    // out too, which is why this obstacle counts as not readable. It must be set before the
    // transaction takes its locks.
    raw_->Exec("PRAGMA locking_mode=EXCLUSIVE");
    raw_->Exec("BEGIN EXCLUSIVE");
  }
  // Closing the connection ends the open transaction and drops its locks. Nothing was written
  // under it, so the save stays as it was.
  void Release() { raw_.reset(); }

 private:
  std::unique_ptr<RawDb> raw_;
};

class PrefStoreOpenTest : public PrefStoreTest {
 protected:
  std::vector<Obstacle> Obstacles() {
    // The same failure is used twice. With an empty log, save.db alone is the full state and can
    // be played from. With a change still in the log, save.db would lack it, so that save counts
    // as unreadable.
    auto failShm = [this](const fs::path&) { vfs_.FailShm(SQLITE_IOERR_SHMOPEN); };
    auto mendShm = [this](const fs::path&) { vfs_.FailShm(0); };
    return {
        {"another program holding it", false, false,
         [this](const fs::path& dir) { holder_.Take(dir); },
         [this](const fs::path&) { holder_.Release(); }},
        {"an index file that cannot be made, with changes in the log", true, false, failShm,
         mendShm},
        {"an index file that cannot be made", false, true, failShm, mendShm},
        {"a folder where its log goes", false, true,
         [](const fs::path& dir) { fs::create_directory(dir / "save.db-wal"); },
         [](const fs::path& dir) { fs::remove(dir / "save.db-wal"); }},
    };
  }

  fenomen::test::FaultVfs vfs_;
  Holder holder_;
};

TEST_F(PrefStoreOpenTest, ASaveThatCannotBeOpenedIsNeverWrittenOver) {
  fenomen::PrefStoreOptions quick;
  // Each obstacle outlasts this wait on purpose, so a short one keeps the test quick.
  quick.startRetryFor = 200ms;
  for (const Obstacle& obstacle : Obstacles()) {
    SCOPED_TRACE(obstacle.name);
    TempDir dir;
    const State saved = SeedSave(dir.path(), obstacle.inLog);
    const auto before = SaveBytes(dir.path());
    Log log;
    log.SetEchoLevel(LogLevel::Error);
    obstacle.put(dir.path());
    {
      PrefStore store(dir.path(), log, quick);
      Access::SetRetryInterval(store, 0s);
      EXPECT_FALSE(store.SavesToFile());
      const auto notice = store.TakeNotice();
      ASSERT_TRUE(notice.has_value());
      // A notice is handed over once: the first call takes it and the second finds none.
      EXPECT_FALSE(store.TakeNotice().has_value());
      if (obstacle.readable) {
        // Played from as it stands.
        EXPECT_EQ(store.All(), saved);
        EXPECT_THAT(*notice, ::testing::StartsWith("Your saved game was loaded, but progress"));
      } else {
        EXPECT_TRUE(store.All().empty());
        EXPECT_THAT(*notice, ::testing::StartsWith("Your saved game can't be opened right now"));
      }

      // The game plays on from memory; the file comes back while it does.
      WriteFirstRun(store);
      EXPECT_EQ(store.GetString("Nickname"), "Autoplay");
      obstacle.lift(dir.path());
      // The obstacle is gone and the retry is due, yet this Tick must not start saving. The values
      // in memory come from a session that began without its save open for writing, and storing
      // them would replace the player's progress.
      store.Tick();
      store.SetInt("Gold", 150);
      store.Close();
      // Keys are counted, not writes: Gold was set twice but counts once beside Nickname and
      // LevelNumber.
      EXPECT_EQ(store.UnsavedCount(), 3u);
    }
    // The bytes are compared rather than the values, so even a harmless rewrite or a checkpoint of
    // the log would be noticed.
    EXPECT_EQ(SaveBytes(dir.path()), before);
    EXPECT_TRUE(MovedAside(dir.path()).empty());
    EXPECT_EQ(PrefStore(dir.path(), log).All(), saved);
  }
}

TEST_F(PrefStoreOpenTest, AnObstacleThatPassesDuringStartUpIsWaitedOut) {
  for (const Obstacle& obstacle : Obstacles()) {
    SCOPED_TRACE(obstacle.name);
    TempDir dir;
    State expected = SeedSave(dir.path(), obstacle.inLog);
    Log log;
    log.SetEchoLevel(LogLevel::Error);
    obstacle.put(dir.path());
    std::thread lifter([&] {
      // The constructor below starts while the obstacle is in place and has to keep trying past
      // these 300ms. It runs with the default options, not with the 200ms used where the obstacle
      // stays.
      std::this_thread::sleep_for(300ms);
      obstacle.lift(dir.path());
    });
    PrefStore store(dir.path(), log);
    lifter.join();
    EXPECT_TRUE(store.SavesToFile());
    EXPECT_EQ(store.All(), expected);
    // An obstacle that was waited out is none of the player's concern, so no notice is left
    // behind.
    EXPECT_FALSE(store.TakeNotice().has_value());
    store.SetInt("Gold", 100100);
    EXPECT_FALSE(store.HasUnsavedChanges());
    store.Close();
    expected["Gold"] = 100100;
    EXPECT_EQ(PrefStore(dir.path(), log).All(), expected);
  }
}

TEST_F(PrefStoreOpenTest, AFolderWithNoSaveYetIsWrittenOnceItCanBe) {
  // Nothing there to lose: the values wait in memory and reach the file later.
  WriteBytes(dir_, "not a folder");
  fenomen::PrefStoreOptions quick;
  quick.startRetryFor = 200ms;
  PrefStore store(dir_, log_, quick);
  Access::SetRetryInterval(store, 0s);
  // Here the store still counts as saving to the file, unlike in the test where a save exists but
  // can't be opened: with nothing on disk to overwrite, the values are merely late.
  EXPECT_TRUE(store.SavesToFile());
  EXPECT_THAT(store.TakeNotice().value_or(""),
              ::testing::StartsWith("Progress can't be saved right now: "));
  WriteFirstRun(store);
  fs::remove(dir_);
  fs::create_directories(dir_);
  // A save another run made meanwhile is not this run's to overwrite.
  SeedSave(dir_);
  // The retry now finds a save that this store has never read. It must give up the file rather
  // than merge or overwrite, so SavesToFile turns false and the other run's values remain.
  store.Tick();
  EXPECT_FALSE(store.SavesToFile());
  store.Close();
  EXPECT_EQ(PrefStore(dir_, log_).All(), kSaved);
}

// --- a read-only folder (as another user: root ignores permissions) ------------

struct ReadOnlyCase {
  const char* name;
  std::function<void(const fs::path& dir)> make;
};

TEST_F(PrefStoreOpenTest, AReadOnlyFolderIsPlayedFromWithoutWritingAnything) {
  const std::string reader = FENOMEN_BINARY_DIR "/tests/prefstore_reader";
  const std::vector<ReadOnlyCase> cases = {
      {"a save closed cleanly", [](const fs::path& dir) { SeedSave(dir); }},
      {"a save with changes left in its log", [](const fs::path& dir) { SeedSave(dir, true); }},
      {"a save whose writer was killed (a -wal and its index)",
       [](const fs::path& dir) {
         SeedSave(dir);
         // The writer is killed while it runs, so it can't close its connection and tidy up; that
         // is how the log and its index come to be left behind.
         fenomen::test::RunAndKill(FENOMEN_BINARY_DIR "/tests/prefstore_writer", dir, 1, 30ms);
       }},
      {"a -wal without its index",
       [](const fs::path& dir) {
         SeedSave(dir);
         fenomen::test::RunAndKill(FENOMEN_BINARY_DIR "/tests/prefstore_writer", dir, 1, 30ms);
         fs::remove(dir / "save.db-shm");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    fenomen::test::OpenTo(tmp.path().string(), false);
    const fs::path dir = tmp.path() / "data";
    c.make(dir);
    // What the game would read there with every right.
    std::string error;
    // The expected state is read before the permissions change. A failed read becomes an empty
    // state, which the check on Nickname rejects, since otherwise the comparison loop below would
    // have nothing to compare and pass.
    const State expected = PrefStore::ReadFolder(dir, error).value_or(State{});
    ASSERT_TRUE(expected.count("Nickname"));
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
      files.push_back(entry.path().filename().string());
      fenomen::test::OpenTo(entry.path().string(), true);
    }
    fenomen::test::OpenTo(dir.string(), true);
    std::map<std::string, std::string> before;
    // The list was taken after ReadFolder ran, so this is the folder exactly as the reader process
    // meets it.
    for (const auto& f : files)
      before[f] = ReadBytes(dir / f);

    const auto run = fenomen::test::RunTool({reader, dir.string()}, true);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, ::testing::HasSubstr("saves: 0\n"));
    EXPECT_THAT(run.out, ::testing::HasSubstr("notice: The save folder is read-only"));
    EXPECT_THAT(run.out, ::testing::HasSubstr("unsaved: 1\n"));
    // Ints and texts under 100 bytes must appear as whole lines. The leading newline stops a key
    // such as "k1" from matching the tail of a longer one. Floats and longer texts match neither
    // branch and are passed over.
    for (const auto& [key, value] : expected) {
      if (const auto* i = std::get_if<std::int32_t>(&value)) {
        EXPECT_THAT(run.out, ::testing::HasSubstr(fmt::format("\n{}\t{}\n", key, *i)));
      } else if (const auto* text = std::get_if<std::string>(&value);
                 text != nullptr && text->size() < 100) {
        EXPECT_THAT(run.out, ::testing::HasSubstr(fmt::format("\n{}\t{}\n", key, *text)));
      }
    }
    fenomen::test::OpenTo(dir.string(), false);
    std::map<std::string, std::string> after;
    for (const auto& entry : fs::directory_iterator(dir))
      after[entry.path().filename().string()] = ReadBytes(entry.path());
    // Both maps are keyed by file name, so a file that was added or removed shows up as well as
    // changed bytes.
    EXPECT_EQ(after, before);
  }
}

// --- failing writes, continued ---------------------------------------------------

TEST_F(PrefStoreTest, AFullDiskAtQuitIsTriedAgainAfterTheFinalCheckpointFreesTheLog) {
  fenomen::test::FaultVfs vfs;
  auto store = Open();
  // No checkpoint may come from the timer: the log has to be full when the disk fills up, so that
  // Close has something to free.
  Access::SetCheckpointInterval(*store, kNever);
  for (int i = 0; i < 60; ++i)
    store->SetInt(fmt::format("k{}", i), i);
  store->Checkpoint();
  // Changes to rows that exist: the log grows, the database does not.
  for (int i = 0; i < 60; ++i)
    store->SetInt(fmt::format("k{}", i), 1000 + i);
  // From here on no file can grow, so neither of the two writes below can be stored yet.
  vfs.LimitDisk(vfs.DiskUsed());

  store->SetString("late", std::string(3000, 'x'));
  store->SetInt("k0", 7);
  EXPECT_TRUE(store->HasUnsavedChanges());
  EXPECT_EQ(store->TakeNotice(), "Progress can't be saved right now: the disk is full.");
  // The order inside Close matters here: the final checkpoint first moves the log into save.db and
  // frees its room, and only then can the waiting values be written.
  store->Close();
  EXPECT_FALSE(store->HasUnsavedChanges());
  store.reset();

  vfs.LimitDisk(std::nullopt);
  const State all = Open()->All();
  EXPECT_EQ(all.at("late"), PrefValue(std::string(3000, 'x')));
  EXPECT_EQ(all.at("k0"), PrefValue(7));
  // This value was only in the log when the disk filled up, so it shows that the checkpoint
  // carried over the older changes: 1000 + 59. k0 went through the same update but was then set to
  // 7.
  EXPECT_EQ(all.at("k59"), PrefValue(1059));
}

TEST_F(PrefStoreTest, ReplaceAllSwapsTheWholeStateOrNothing) {
  {
    auto store = Open();
    store->SetInt("old", 1);
    store->SetString("both", "old");
    // The new map replaces the old state instead of being merged into it: "old" isn't named in it,
    // so it has to disappear.
    EXPECT_TRUE(store->ReplaceAll({{"both", std::string("new")}, {"new", 2.5f}}));
    EXPECT_EQ(store->All(), (State{{"both", std::string("new")}, {"new", 2.5f}}));
  }
  EXPECT_EQ(Open()->All(), (State{{"both", std::string("new")}, {"new", 2.5f}}));

  fenomen::test::FaultVfs vfs;
  auto store = Open();
  vfs.LimitDisk(vfs.DiskUsed());
  // A refused replacement differs from a refused SetInt or SetString: the new values are dropped,
  // not kept in memory for a retry. The old state stays and nothing is left unsaved.
  EXPECT_FALSE(store->ReplaceAll({{"huge", std::string(50'000, 'h')}}));
  EXPECT_EQ(store->All(), (State{{"both", std::string("new")}, {"new", 2.5f}}));
  EXPECT_FALSE(store->HasUnsavedChanges());
  store.reset();
  vfs.LimitDisk(std::nullopt);
  EXPECT_EQ(Open()->All(), (State{{"both", std::string("new")}, {"new", 2.5f}}));
}

TEST_F(PrefStoreTest, FullDiskKeepsValuesAndWritesThemOnceThereIsRoom) {
  auto store = Open();
  store->SetInt("small", 1);
  sqlite3* db = Access::Connection(*store);
  ASSERT_NE(db, nullptr);
  // The current page count becomes the limit, so rows that fit into existing pages still go
  // through while a 20,000-byte text can't.
  const std::string pages = RawDb(DbPath()).Column("PRAGMA page_count").at(0);
  // The store's connection may not grow the file by a single page: SQLITE_FULL.
  ASSERT_EQ(sqlite3_exec(db, ("PRAGMA max_page_count=" + pages).c_str(), nullptr, nullptr, nullptr),
            SQLITE_OK);

  const std::string big(20'000, 'z');
  store->SetString("big1", big);
  store->SetString("big2", big + "2");
  store->SetInt("small", 2);  // fits in its page, so it goes through while the others wait
  // The key is changed again while its first value still waits. The later value has to be the one
  // read now and the one written in the end.
  store->SetString("big1", big + "1");
  store->Tick();
  EXPECT_EQ(store->GetString("big1"), big + "1");
  EXPECT_EQ(store->GetString("big2"), big + "2");
  EXPECT_EQ(store->GetInt("small"), 2);
  EXPECT_TRUE(store->HasUnsavedChanges());
  EXPECT_EQ(CountLines(log_, "[warning]"), 1);
  EXPECT_EQ(CountLines(log_, "[warning]", "full"), 1);
  // Said once on screen, however many writes fail.
  EXPECT_EQ(store->TakeNotice(), "Progress can't be saved right now: the disk is full.");
  EXPECT_EQ(store->TakeNotice(), std::nullopt);

  Access::SetRetryInterval(*store, 0s);
  store->Tick();
  // This retry fails as well, since the limit still stands. It must leave the values waiting and
  // log nothing new, which the warning count at the end confirms.
  EXPECT_TRUE(store->HasUnsavedChanges());
  // Raising the limit on the same connection stands for room becoming free, and the next Tick then
  // writes both texts.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA max_page_count=1000000", nullptr, nullptr, nullptr),
            SQLITE_OK);
  store->Tick();
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(CountLines(log_, "[warning]"), 1);
  EXPECT_EQ(CountLines(log_, "[info]", "written again"), 1);
  store.reset();

  EXPECT_EQ(Open()->All(), (State{{"big1", big + "1"}, {"big2", big + "2"}, {"small", 2}}));
}

// --- killed writer --------------------------------------------------------------

// Iteration `j` of tests/tools/prefstore_writer.cpp (nullopt = DeleteKey).
std::vector<std::pair<std::string, std::optional<PrefValue>>> WriterIteration(std::int32_t j) {
  // This must repeat the writer's operations exactly and in the same order, or a sound store would
  // look as if it had lost data. For j = 77 it gives k77 = 77, f12 = 77.5 and s9 = "text 77 "
  // followed by 77 letters x.
  std::vector<std::pair<std::string, std::optional<PrefValue>>> ops;
  ops.emplace_back(fmt::format("k{}", j % 500), j);
  // The remainder stays below 100,000, where a float still holds a half exactly, so the stored
  // value can be compared bit for bit.
  if (j % 7 == 0)
    ops.emplace_back(fmt::format("f{}", j % 13), static_cast<float>(j % 100000) + 0.5f);
  if (j % 11 == 0) {
    ops.emplace_back(
        fmt::format("s{}", j % 17),
        fmt::format("text {} ", j) + std::string(static_cast<std::size_t>(j % 300), 'x'));
  }
  // One key alternates between absent and present: it is deleted when j % 97 is 0 and set again at
  // 50, so deletions are tested against kills too.
  if (j % 97 == 0) ops.emplace_back("d", std::nullopt);
  if (j % 97 == 50) ops.emplace_back("d", j);
  if (j % 499 == 0) {
    // These texts have 6000 to 6999 bytes, more than a page of 4096, so a single write touches
    // several pages. The letter varies with j, which would expose a mixture of two versions.
    ops.emplace_back("big", std::string(static_cast<std::size_t>(6000 + j % 1000),
                                        static_cast<char>('a' + j % 26)));
  }
  return ops;
}

void Apply(State& state, std::int32_t j) {
  for (auto& [key, value] : WriterIteration(j)) {
    if (value) {
      state.insert_or_assign(key, std::move(*value));
    } else {
      state.erase(key);
    }
  }
}

std::optional<PrefValue> Lookup(const State& state, const std::string& key) {
  const auto it = state.find(key);
  if (it == state.end()) return std::nullopt;
  return it->second;
}

TEST_F(PrefStoreTest, SigkillNeverLosesAnAcknowledgedWrite) {
  ASSERT_TRUE(fs::exists(FENOMEN_BINARY_DIR "/tests/prefstore_writer"));
  // The seed is drawn anew on each run and put in the trace, so the delays of a failed run can be
  // drawn again, though not the exact moment of the kill.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(fmt::format("seed {}", seed));
  std::mt19937 rng(seed);
  // All rounds use the same folder, so this carries what the file held after one round into the
  // next.
  State truth;
  std::int64_t totalAcks = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    // Rounds start a million apart, at 1, 1,000,001 and so on, so a value tells which round wrote
    // it. The last round starts at 39,000,001, well within 32 bits.
    const std::int32_t first = round * 1'000'000 + 1;
    // Every fifth kill lands early, while the writer may still be opening the store.
    const bool early = round % 5 == 0;
    const auto delay =
        std::chrono::milliseconds(early ? std::uniform_int_distribution<int>(1, 8)(rng)
                                        : std::uniform_int_distribution<int>(1, 50)(rng));
    const fenomen::test::KilledWriter run = fenomen::test::RunAndKill(
        FENOMEN_BINARY_DIR "/tests/prefstore_writer", dir_, first, delay, !early);
    ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL)
        << "writer ended by itself, status " << run.status;
    if (!early) {
      ASSERT_FALSE(run.acknowledged.empty());
    }
    for (std::size_t i = 0; i < run.acknowledged.size(); ++i) {
      // The acknowledgements must run on without a gap, because the iteration in flight is worked
      // out from their number alone.
      ASSERT_EQ(run.acknowledged[i], first + static_cast<std::int64_t>(i));
    }
    totalAcks += static_cast<std::int64_t>(run.acknowledged.size());

    // Every acknowledged write is in; the one in flight may be partly in.
    State expected = truth;
    for (const std::int64_t j : run.acknowledged)
      Apply(expected, static_cast<std::int32_t>(j));
    State inFlight = expected;
    // With three acknowledged iterations starting at 1,000,001, the one in flight is 1,000,004. It
    // may have been stored without its acknowledgement getting out.
    Apply(inFlight, first + static_cast<std::int32_t>(run.acknowledged.size()));

    Log log;
    log.SetEchoLevel(LogLevel::Error);
    PrefStore store(dir_, log);
    ASSERT_TRUE(MovedAside(dir_).empty());
    const State stored = store.All();
    std::set<std::string> keys;
    // Keys are gathered from all three states, so a row that vanished and a row that shouldn't
    // exist are both looked at.
    for (const State* s : std::initializer_list<const State*>{&expected, &inFlight, &stored}) {
      for (const auto& kv : *s)
        keys.insert(kv.first);
    }
    std::string wrong;
    for (const auto& key : keys) {
      const auto got = Lookup(stored, key);
      // Keys are judged one by one: an iteration may make several separate writes, and the kill
      // can fall between them, leaving some new and others old. A value that fits neither state
      // was lost or damaged.
      if (!SameBits(got, Lookup(expected, key)) && !SameBits(got, Lookup(inFlight, key))) {
        wrong += fmt::format("\n  {}: stored {}, acknowledged {}", key, Describe(got),
                             Describe(Lookup(expected, key)));
      }
    }
    ASSERT_TRUE(wrong.empty()) << wrong;
    {
      RawDb raw(DbPath());
      ASSERT_EQ(raw.Column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
    // The next round starts from what is really in the file, not from expected, since part of the
    // iteration in flight may have been stored.
    truth = stored;
  }
  // Enough kills must have landed mid-stream to mean anything.
  EXPECT_GT(totalAcks, 1000);
  RecordProperty("acknowledged_writes", std::to_string(totalAcks));
}

// --- batches -------------------------------------------------------------------

TEST_F(PrefStoreTest, ABatchReachesTheFileWholeWhenTheOutermostEnds) {
  auto store = Open();
  store->SetInt("gold", 500);
  {
    PrefStore::Batch batch(*store);
    store->SetInt("gold", 200);
    store->SetInt("prop", 1);
    {
      // The end of this inner batch must write nothing. The checks after it still find the old
      // gold and no note in the file.
      PrefStore::Batch inner(*store);
      store->SetString("note", "bought");
    }
    // Reads see the batch at once; the file has none of it yet.
    EXPECT_EQ(store->GetInt("gold"), 200);
    // A second connection sees only what has been committed, which makes it the right witness that
    // the batch is still held back.
    EXPECT_EQ(RawDb(DbPath()).Column("SELECT value FROM prefs WHERE key='gold'"),
              std::vector<std::string>{"500"});
    EXPECT_TRUE(RawDb(DbPath()).Column("SELECT key FROM prefs WHERE key='note'").empty());
  }
  EXPECT_FALSE(store->HasUnsavedChanges());
  store.reset();
  EXPECT_EQ(Open()->All(), (State{{"gold", 200}, {"note", std::string("bought")}, {"prop", 1}}));
}

TEST_F(PrefStoreTest, ABatchTheDiskRefusesWaitsWholeAndIsWrittenWhole) {
  auto store = Open();
  store->SetInt("gold", 500);
  sqlite3* db = Access::Connection(*store);
  ASSERT_NE(db, nullptr);
  const std::string pages = RawDb(DbPath()).Column("PRAGMA page_count").at(0);
  ASSERT_EQ(sqlite3_exec(db, ("PRAGMA max_page_count=" + pages).c_str(), nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    PrefStore::Batch batch(*store);
    store->SetInt("gold", 200);
    // The text makes the whole transaction fail. The batch then waits as a unit, so gold must not
    // be written on its own: the file would show the money spent but not the rest.
    store->SetString("big", std::string(20'000, 'z'));  // no room for this one
  }
  EXPECT_TRUE(store->HasUnsavedChanges());
  // Neither row of the batch reached the file, though "gold" alone would fit.
  EXPECT_EQ(RawDb(DbPath()).Column("SELECT value FROM prefs WHERE key='gold'"),
            std::vector<std::string>{"500"});
  EXPECT_EQ(store->GetInt("gold"), 200);

  ASSERT_EQ(sqlite3_exec(db, "PRAGMA max_page_count=1000000", nullptr, nullptr, nullptr),
            SQLITE_OK);
  Access::SetRetryInterval(*store, 0s);
  // One retry writes both rows, and the reopened store has to find the pair together.
  store->Tick();
  EXPECT_FALSE(store->HasUnsavedChanges());
  store.reset();
  EXPECT_EQ(Open()->All(), (State{{"big", std::string(20'000, 'z')}, {"gold", 200}}));
}

TEST_F(PrefStoreTest, SigkillKeepsEachBatchWholeOrNotAtAll) {
  ASSERT_TRUE(fs::exists(FENOMEN_BINARY_DIR "/tests/prefstore_batch_writer"));
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(fmt::format("seed {}", seed));
  std::mt19937 rng(seed);
  std::int64_t totalAcks = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    const std::int32_t first = round * 1'000'000 + 1;
    const auto delay = std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 40)(rng));
    const fenomen::test::KilledWriter run = fenomen::test::RunAndKill(
        FENOMEN_BINARY_DIR "/tests/prefstore_batch_writer", dir_, first, delay);
    ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL)
        << "writer ended by itself, status " << run.status;
    ASSERT_FALSE(run.acknowledged.empty());
    totalAcks += static_cast<std::int64_t>(run.acknowledged.size());
    // The acknowledgements are the only word on how far the writer got, so the last one sets the
    // least the file must hold.
    const std::int64_t last = run.acknowledged.back();

    Log log;
    log.SetEchoLevel(LogLevel::Error);
    PrefStore store(dir_, log);
    // The last acknowledged batch is in, the one in flight may be, and
    // whichever it is, all four of its rows came with it.
    const std::int32_t spent = store.GetInt("spent", -1);
    // One more than the last acknowledged is allowed, because the kill can fall after a batch is
    // stored but before it is reported. If the last was 1,000,007, the file may say 1,000,007 or
    // 1,000,008.
    ASSERT_TRUE(spent == last || spent == last + 1) << "spent " << spent << ", acked " << last;
    // The other rows are held against spent rather than last, so a stored batch must be complete
    // even when it was not acknowledged. For spent = 1,000,007 the row p7 has to carry the same
    // number and the note has to begin with it.
    EXPECT_EQ(store.GetInt("owned", -1), spent);
    EXPECT_EQ(store.GetInt(fmt::format("p{}", spent % 50), -1), spent);
    EXPECT_TRUE(store.GetString("note").starts_with(fmt::format("batch {} ", spent)));
  }
  // Over the 30 rounds, enough batches must have been acknowledged for the kills to have landed
  // among real writes.
  EXPECT_GT(totalAcks, 1000);
}

}  // namespace
