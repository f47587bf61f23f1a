/*
 * Runs the `fenomen` command line the way a shell would and checks exit codes, both output streams
 * and the files left on disk. A typical test seeds a PrefStore in a temporary folder, closes it,
 * runs a subcommand on that folder and then uses `save dump` as the readable form of the state to
 * compare. Several tests are about what must not happen: a failed import, an unreadable save or a
 * plain inspection has to leave the folder as it was. Others cut a run short with a killed process
 * or a full disk and check that the result is whole or that the failure is reported.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "app/SaveTool.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "support/FaultVfs.h"
#include "support/KilledWriter.h"
#include "support/RunFenomen.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Result = test::CommandResult;

Result Fenomen(std::vector<std::string> args) {
  return test::RunFenomen(std::move(args));
}

class CliTest : public ::testing::Test {
 protected:
  // Fills a folder with one or more keys of each stored type. "Gold" and "gold" differ in case
  // alone, so a store that folded case would lose one of them. The store is local, so it is closed
  // before a command opens the same folder.
  void Seed(const std::filesystem::path& dir) {
    Log log;
    log.SetEchoLevel(LogLevel::Error);
    PrefStore store(dir, log);
    store.SetInt("Gold", 150);
    store.SetInt("gold", -3);
    store.SetFloat("Multi", 1.7f);
    store.SetFloat("Follower", 15240.5f);
    store.SetString("Nickname", "Çiğdem 😀");
  }
  std::string Dir() const { return dir_.Path().string(); }

  test::TempDir dir_;
};

TEST_F(CliTest, DumpPrintsEveryKeySortedWithTypeAndExactValue) {
  Seed(dir_.Path());
  const Result r = Fenomen({"save", "dump", "--data-dir", Dir()});
  EXPECT_EQ(r.code, 0) << r.err;
  // The order is by byte value, so "gold" comes after "Nickname": lower-case letters sort behind
  // upper-case ones. The float 1.7f must print as 1.7 and not as the longer decimal of its nearest
  // binary value.
  EXPECT_EQ(r.out,
            "Follower\tfloat\t15240.5\n"
            "Gold\tint\t150\n"
            "Multi\tfloat\t1.7\n"
            "Nickname\tstring\tÇiğdem 😀\n"
            "gold\tint\t-3\n");
  // The data folder may also come before the subcommand.
  EXPECT_EQ(Fenomen({"--data-dir", Dir(), "save", "dump"}).out, r.out);
}

TEST_F(CliTest, ExportThenImportRestoresTheSameStateElsewhere) {
  Seed(dir_.Path());
  const auto file = (dir_.Path() / "backup.json").string();
  ASSERT_EQ(Fenomen({"save", "export", file, "--data-dir", Dir()}).code, 0);
  test::TempDir other;
  {
    Log log;
    log.SetEchoLevel(LogLevel::Error);
    // The target folder starts with a key the backup lacks. If import merged instead of replacing,
    // "Stale" would show up in the second dump and the comparison would fail.
    PrefStore store(other.Path(), log);
    store.SetInt("Stale", 1);  // replaced by the import
  }
  const Result imported = Fenomen({"save", "import", file, "--data-dir", other.Path().string()});
  ASSERT_EQ(imported.code, 0) << imported.err;
  EXPECT_EQ(Fenomen({"save", "dump", "--data-dir", other.Path().string()}).out,
            Fenomen({"save", "dump", "--data-dir", Dir()}).out);
}

// Each bad file is imported over the same seeded save, and the dump must equal the one taken at
// the start. The last case pairs a valid "Gold" with a broken key, so an import that applied keys
// as it read them would change Gold from 150 to 1 and be caught.
TEST_F(CliTest, BadImportFilesChangeNothingAndSayWhy) {
  Seed(dir_.Path());
  const std::string before = Fenomen({"save", "dump", "--data-dir", Dir()}).out;
  struct Case {
    const char* content;
    // A part of the expected error text, specific enough to show that the file was refused for the
    // intended reason.
    const char* message;
  };
  const Case cases[] = {
      {"{not json", "not valid JSON"},
      {R"({"keys": {}})", "not an exported save"},
      {R"({"format": "fenomen-save", "keys": {"Gold": {"type": "int", "value": 1.5}}})",
       "key \"Gold\""},
      {R"({"format": "fenomen-save", "keys": {"Gold": {"type": "int", "value": 3000000000}}})",
       "32-bit"},
      {R"({"format": "fenomen-save", "keys": {"Gold": {"type": "bool", "value": true}}})",
       "type must be"},
      {R"({"format": "fenomen-save", "keys": {"Multi": {"type": "float", "value": 1e300}}})",
       "32-bit range"},
      {R"({"format": 7, "keys": {}})", "not an exported save"},
      {R"({"format": ["fenomen-save"], "keys": {}})", "not an exported save"},
      {R"({"format": "fenomen-save", "version": 2, "keys": {}})", "\"version\" must be 1"},
      {R"({"format": "fenomen-save", "keys": {"Gold": {"type": "int",
          "value": 18446744073709551615}}})",
       "out of the 32-bit range"},
      {R"({"format": "fenomen-save", "keys": {"Multi": {"type": "float", "value": "nan"}}})",
       "finite number"},
      {R"({"format": "fenomen-save", "keys": {"Multi": {"type": "float", "value": "-inf"}}})",
       "finite number"},
      {R"({"format": "fenomen-save", "keys": {"Multi": {"type": "float", "value": 1e400}}})",
       "number overflow"},
      {R"({"format": "fenomen-save", "keys": {"Gold": {"type": 1, "value": 1}}})", "type must be"},
      {R"({"format": "fenomen-save", "keys": {"Gold": {"type": "int", "value": 1},
          "Bad\tkey": {"type": "int"}}})",
       "key \"Bad\\tkey\""},
  };
  for (const Case& c : cases) {
    const auto file = dir_.Path() / "bad.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(file) << c.content;
    const Result r = Fenomen({"save", "import", file.string(), "--data-dir", Dir()});
    EXPECT_NE(r.code, 0) << c.content;
    EXPECT_THAT(r.err, ::testing::HasSubstr(c.message)) << c.content;
    EXPECT_EQ(Fenomen({"save", "dump", "--data-dir", Dir()}).out, before) << c.content;
  }
}

// The dump has one line per key with tabs between the columns, so line breaks, tabs and control
// bytes inside keys or values have to be escaped. The backslash is doubled as well; otherwise a
// key holding a backslash and an "n" would look the same as one holding a line break. Text beyond
// ASCII stays as it is.
TEST_F(CliTest, DumpKeepsEveryKeyOnOneLine) {
  {
    Log log;
    log.SetEchoLevel(LogLevel::Error);
    PrefStore store(dir_.Path(), log);
    store.SetString("line\nbreak", "tab\there");
    store.SetString("back\\slash", "a\r\nb\x01");
    store.SetString("plain", "Çiğdem 😀");
  }
  const Result r = Fenomen({"save", "dump", "--data-dir", Dir()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "back\\\\slash\tstring\ta\\r\\nb\\x01\n"
            "line\\nbreak\tstring\ttab\\there\n"
            "plain\tstring\tÇiğdem 😀\n");
}

// Every file of the folder with its bytes; -shm is the readers' shared index.
std::map<std::string, std::string> Folder(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    std::ifstream in(entry.path(), std::ios::binary);
    // The name of a -shm file still goes into the map with empty content, so one that appears or
    // vanishes makes two snapshots differ while changed bytes inside it do not.
    out[name] = name.ends_with("-shm") ? "" : std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

// Takes a snapshot of the folder, runs dump and export on it, and expects the same snapshot
// afterwards. It does so for a save that was closed properly and for one whose writer was killed.
TEST_F(CliTest, InspectingNeverChangesTheFolder) {
  const std::vector<std::pair<const char*, std::function<void(const std::filesystem::path&)>>>
      saves = {
          {"closed cleanly", [this](const std::filesystem::path& d) { Seed(d); }},
          {"its writer killed",
           [this](const std::filesystem::path& d) {
             Seed(d);
             // A killed process cannot close its database, so a write-ahead log may stay beside
             // save.db. Reading such a save must not fold the log in, since that would rewrite the
             // files.
             test::RunAndKill(FENOMEN_BINARY_DIR "/tests/prefstore_writer", d, 1,
                              std::chrono::milliseconds(30));
           }},
      };
  for (const auto& [name, make] : saves) {
    SCOPED_TRACE(name);
    test::TempDir dir;
    // The save gets a folder of its own so that backup.json, written one level up, stays out of
    // the snapshots.
    const auto data = dir.Path() / "data";
    make(data);
    const auto before = Folder(data);
    const Result dump = Fenomen({"save", "dump", "--data-dir", data.string()});
    EXPECT_EQ(dump.code, 0) << dump.err;
    EXPECT_THAT(dump.out, ::testing::HasSubstr("Nickname\tstring\tÇiğdem 😀\n"));
    const auto file = (dir.Path() / "backup.json").string();
    EXPECT_EQ(Fenomen({"save", "export", file, "--data-dir", data.string()}).code, 0);
    EXPECT_EQ(Folder(data), before);
  }
}

TEST_F(CliTest, AnUnreadableSaveIsAnErrorAndStaysAsItIs) {
  // Two kinds of damage: text that was never a database, and 4096 zero bytes where the header
  // should be. Neither may pass for an empty save, which would turn a damaged save into a
  // successful dump of nothing.
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"not a database", "this is definitely not a database " + std::string(5000, 'x')},
      {"an empty header", std::string(4096, '\0')},
  };
  for (const auto& [name, bytes] : damaged) {
    SCOPED_TRACE(name);
    test::TempDir dir;
    const auto data = dir.Path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "save.db", std::ios::binary) << bytes;
    const auto backup = dir.Path() / "backup.json";
    // A backup already stands at the export path. An export that opened its target before reading
    // the save would truncate it, and the last check would then find an empty file.
    std::ofstream(backup) << "an older backup";
    const auto before = Folder(data);

    const Result dump = Fenomen({"save", "dump", "--data-dir", data.string()});
    EXPECT_NE(dump.code, 0);
    EXPECT_THAT(dump.err, ::testing::HasSubstr("cannot read the saved state"));
    EXPECT_EQ(dump.out, "");
    const Result exported =
        Fenomen({"save", "export", backup.string(), "--data-dir", data.string()});
    EXPECT_NE(exported.code, 0);
    EXPECT_THAT(exported.err, ::testing::HasSubstr("cannot read the saved state"));

    EXPECT_EQ(Folder(data), before);
    std::ifstream in(backup);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an older backup");
  }
}

TEST_F(CliTest, ExportWritesNoBackupOfNothing) {
  const auto file = dir_.Path() / "backup.json";
  const Result r = Fenomen({"save", "export", file.string(), "--data-dir", Dir()});
  EXPECT_NE(r.code, 0);
  EXPECT_THAT(r.err, ::testing::HasSubstr("no saved state"));
  EXPECT_FALSE(std::filesystem::exists(file));
  // Looking for a save must not create one: a store opened for writing here would leave a save.db
  // behind.
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "save.db"));
}

// JSON has no number for nan or infinity, and import refuses them as text too. Export therefore
// skips such keys, names them on the error stream and still returns 0, so the rest of the save can
// be backed up.
TEST_F(CliTest, ExportLeavesOutFloatsABackupCannotHold) {
  Seed(dir_.Path());
  {
    Log log;
    log.SetEchoLevel(LogLevel::Error);
    PrefStore store(dir_.Path(), log);
    // These overwrite the two floats that Seed stored. Of the five seeded keys, three are left for
    // the backup.
    store.SetFloat("Multi", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("Follower", std::numeric_limits<float>::infinity());
  }
  const auto file = (dir_.Path() / "backup.json").string();
  const Result r = Fenomen({"save", "export", file, "--data-dir", Dir()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.err, ::testing::HasSubstr("key \"Multi\" holds nan"));
  EXPECT_THAT(r.err, ::testing::HasSubstr("key \"Follower\" holds inf"));
  test::TempDir other;
  ASSERT_EQ(Fenomen({"save", "import", file, "--data-dir", other.Path().string()}).code, 0);
  EXPECT_EQ(Fenomen({"save", "dump", "--data-dir", other.Path().string()}).out,
            "Gold\tint\t150\n"
            "Nickname\tstring\tÇiğdem 😀\n"
            "gold\tint\t-3\n");
}

// Kills the importer after different delays and reopens the folder each time. The import has to be
// a single step as seen from outside: the store holds the complete old map or the complete new
// one, never a mixture of both.
TEST_F(CliTest, AKilledImportLeavesTheOldSaveOrTheNewOne) {
  const std::string importer = FENOMEN_BINARY_DIR "/tests/save_importer";
  ASSERT_TRUE(std::filesystem::exists(importer));
  std::map<std::string, PrefValue> big;
  // Sixty thousand keys, key00000 to key59999, make the import long enough for some of the kills
  // to land inside it.
  for (int i = 0; i < 60'000; ++i)
    big[fmt::format("key{:05}", i)] = i;
  const auto file = dir_.Path() / "big.json";
  {
    std::ostringstream ignored;
    std::ofstream(file) << SaveTool::ToJson(big, ignored).dump();
  }
  std::map<std::string, PrefValue> old;
  for (int i = 0; i < 71; ++i)
    old[fmt::format("old{}", i)] = std::string("kept");

  int killedMidway = 0;
  // The delays are spread out because the importer's speed depends on the machine. With a single
  // value the kill might land before the import starts or after it ends.
  for (const int ms : {5, 30, 60, 100, 150, 200, 300, 450}) {
    SCOPED_TRACE(fmt::format("killed after {} ms", ms));
    test::TempDir dir;
    {
      Log log;
      log.SetEchoLevel(LogLevel::Error);
      PrefStore store(dir.Path(), log);
      ASSERT_TRUE(store.ReplaceAll(old));
    }
    const auto run = test::RunAndKill(importer, dir.Path(), 1, std::chrono::milliseconds(ms), true,
                                      {file.string()});
    // A run counts when exactly one acknowledgement had come through by the time of the kill. At
    // least three of the eight runs must count for the test to pass.
    if (run.acknowledged.size() == 1) ++killedMidway;
    Log log;
    log.SetEchoLevel(LogLevel::Error);
    // Reopening the folder is part of the test, since whatever the killed process left behind has
    // to be dealt with here. The old map has 71 keys and the new one 60000, so the size in the
    // failure text hints at which state was found.
    const auto now = PrefStore(dir.Path(), log).All();
    EXPECT_TRUE(now == old || now == big) << now.size() << " keys";
  }
  // The kills must have landed while the import ran, or this proves nothing.
  EXPECT_GT(killedMidway, 2);
}

// Runs each command twice on a seeded save, once with room on the disk and once without. The roomy
// run is the control: it shows that the exit code 1 and the message come from the full disk and
// not from the command's arguments.
TEST_F(CliTest, ARunThatCouldNotSaveSaysSoAndFails) {
  const std::vector<std::vector<std::string>> runs = {
      {"--headless"},
      {"autoplay", "--levels", "2"},
      {"screenshot", "--scene", "0", "--size", "54x96", "--out"},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args.front());
    for (const bool full : {false, true}) {
      SCOPED_TRACE(full ? "full disk" : "room enough");
      test::TempDir dir;
      Seed(dir.Path());
      std::vector<std::string> command = args;
      // The screenshot arguments end in "--out" because the path depends on a folder that does not
      // exist until this loop makes it. The other commands take no path here.
      if (command.back() == "--out") command.push_back((dir.Path() / "shot.png").string());
      command.insert(command.end(), {"--data-dir", dir.Path().string()});
      // Declared after the folder and before the command, so the limit covers the whole run and is
      // gone before the folder is deleted.
      test::FaultVfs vfs;
      // Not a byte more than the save takes now, even once its log is emptied.
      if (full) vfs.LimitDisk(std::filesystem::file_size(dir.Path() / "save.db"));
      const Result r = Fenomen(command);
      if (full) {
        EXPECT_EQ(r.code, 1) << r.err;
        // MatchesRegex has to match the whole text, hence the optional groups at both ends for
        // other log lines. "changes?" accepts both "1 change" and "12 changes".
        EXPECT_THAT(r.err, ::testing::MatchesRegex(
                               "(.*\n)?fenomen: [0-9]+ changes? of this run could not be saved to "
                               ".*save.db \\(see fenomen.log\\)\n(.*\n)?"));
      } else {
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_THAT(r.err, ::testing::Not(::testing::HasSubstr("could not be saved")));
      }
    }
  }
}

// Seed stores ints, floats and a string, so an empty dump shows that the reset covers all three
// types.
TEST_F(CliTest, ResetWipesEveryKey) {
  Seed(dir_.Path());
  EXPECT_EQ(Fenomen({"save", "reset", "--data-dir", Dir()}).code, 0);
  EXPECT_EQ(Fenomen({"save", "dump", "--data-dir", Dir()}).out, "");
}

// LANG=de_DE.UTF-8 fenomen on a fresh save plays in German, and keeps it.
TEST_F(CliTest, AFreshSaveStartsInTheSystemsLanguageAndKeepsIt) {
  // Remembers a variable's earlier value; nullopt means it was not set, which is different from
  // being set to an empty text.
  struct Env {
    std::string name;
    std::optional<std::string> old;
  };
  std::vector<Env> saved;
  // Records the old value and then sets the variable, or removes it when value is null. The old
  // text is copied into a string first because setenv may invalidate the pointer that getenv
  // returned. LANGUAGE and LC_ALL are removed because they take precedence over LANG.
  const auto set = [&saved](const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  set("LANGUAGE", nullptr);
  set("LC_ALL", nullptr);
  set("LANG", "de_DE.UTF-8");
  const Result first = Fenomen({"--headless", "--data-dir", Dir()});
  set("LANG", "fr_FR.UTF-8");
  // The system language is French by now, but the folder already holds a choice, so this run has
  // to report German again.
  const Result later = Fenomen({"--headless", "--data-dir", Dir()});
  // Undone in reverse because LANG is recorded twice: first with its original value, then with
  // "de_DE.UTF-8". Going backwards restores the original last. This also runs before the first
  // ASSERT, which would return early and leave the changed environment to later tests.
  for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
    if (it->old) {
      setenv(it->name.c_str(), it->old->c_str(), 1);
    } else {
      unsetenv(it->name.c_str());
    }
  }
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_THAT(first.out, HasSubstr("language: de\n"));
  EXPECT_THAT(later.out, HasSubstr("language: de\n"));
  EXPECT_THAT(Fenomen({"save", "dump", "--data-dir", Dir()}).out,
              HasSubstr("Language\tstring\tde\n"));
}

// The translators' list: every text with its English and where it is kept,
// then what each language still lacks.
TEST_F(CliTest, StringsListsEveryTextWithItsEnglishAndEachLanguagesGaps) {
  const Result r = Fenomen({"strings"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("settings.title\t⚙️ Settings\tstrings/en.json\n"));
  EXPECT_THAT(r.out, HasSubstr("level.1.situation\tYour first video: a picnic in the park\t"
                               "content/levels.json\n"));
  EXPECT_THAT(r.out, HasSubstr("house.prop.LivingRoom_Bookshelf\tBookshelf\tcontent/house.json"));
  // A level's winning look as its first trend, a milestone's reward by its
  // number, a costume by its name.
  EXPECT_THAT(r.out, HasSubstr("level.1.trend\t#SunDress\tcontent/levels.json\n"));
  EXPECT_THAT(
      r.out,
      HasSubstr("milestone.reward.2\tA plant for the living room\tcontent/milestones.json\n"));
  EXPECT_THAT(r.out, HasSubstr("wardrobe.costume.Cardy\tCosy cardy\tcontent/wardrobe.json\n"));
  for (const char* code : {"es", "pt", "fr", "de", "it", "tr", "ru"}) {
    EXPECT_THAT(r.out, HasSubstr(std::string("language\t") + code + "\t")) << code;
  }
  // English is the text the others are measured against, so it gets no line in the list of gaps.
  EXPECT_THAT(r.out, Not(HasSubstr("language\ten\t")));
}

// Covers a missing subcommand, an unknown one, a value that is not a number, a missing input file
// and an unknown flag. Each has to fail with some text on the error stream, while --help is a
// success and prints to the normal output.
TEST_F(CliTest, BadArgumentsFailWithAMessage) {
  const std::vector<std::vector<std::string>> cases = {
      {"save"},
      {"save", "frobnicate"},
      {"--seed", "banana", "save", "dump"},
      {"save", "import", "/no/such/file.json"},
      {"--no-such-flag"},
  };
  for (const auto& args : cases) {
    const Result r = Fenomen(args);
    EXPECT_NE(r.code, 0) << args.back();
    EXPECT_FALSE(r.err.empty()) << args.back();
  }
  const Result help = Fenomen({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_THAT(help.out, ::testing::HasSubstr("save"));
}

}  // namespace
}  // namespace fenomen
