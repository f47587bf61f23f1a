#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "support/RunFenomen.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using Result = test::CommandResult;

Result Fenomen(std::vector<std::string> args) {
  return test::RunFenomen(std::move(args));
}

class CliTest : public ::testing::Test {
 protected:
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
    PrefStore store(other.Path(), log);
    store.SetInt("Stale", 1);  // replaced by the import
  }
  const Result imported = Fenomen({"save", "import", file, "--data-dir", other.Path().string()});
  ASSERT_EQ(imported.code, 0) << imported.err;
  EXPECT_EQ(Fenomen({"save", "dump", "--data-dir", other.Path().string()}).out,
            Fenomen({"save", "dump", "--data-dir", Dir()}).out);
}

TEST_F(CliTest, BadImportFilesChangeNothingAndSayWhy) {
  Seed(dir_.Path());
  const std::string before = Fenomen({"save", "dump", "--data-dir", Dir()}).out;
  struct Case {
    const char* content;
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
  };
  for (const Case& c : cases) {
    const auto file = dir_.Path() / "bad.json";
    std::ofstream(file) << c.content;
    const Result r = Fenomen({"save", "import", file.string(), "--data-dir", Dir()});
    EXPECT_NE(r.code, 0) << c.content;
    EXPECT_THAT(r.err, ::testing::HasSubstr(c.message)) << c.content;
    EXPECT_EQ(Fenomen({"save", "dump", "--data-dir", Dir()}).out, before) << c.content;
  }
}

TEST_F(CliTest, ResetWipesEveryKey) {
  Seed(dir_.Path());
  EXPECT_EQ(Fenomen({"save", "reset", "--data-dir", Dir()}).code, 0);
  EXPECT_EQ(Fenomen({"save", "dump", "--data-dir", Dir()}).out, "");
}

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
