/*
 * Checks the log's file output against real files: rotation at a byte limit, an oversized file
 * left from before, and appending by a second Log. Messages have a fixed length, so the line at
 * which a file fills up can be worked out in advance.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace fenomen {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FileLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

fs::path Generation(const fs::path& file, int n) {
  return fs::path(file.string() + "." + std::to_string(n));
}

class LogFileTest : public ::testing::Test {
 protected:
  LogFileTest() { log_.SetEchoLevel(LogLevel::Error); }

  // "[info] line 0042 ..." padded to 100 bytes with its newline.
  static std::string Message(int i) {
    std::string text = fmt::format("line {:04} ", i);
    // Seven bytes for "[info] " and one for the newline leave 92 for the text, making exactly 100
    // per line in the file.
    text.resize(100 - 1 - 7, '.');
    return text;
  }

  test::TempDir dir_;
  fs::path file_ = dir_.Path() / "fenomen.log";
  Log log_;
};

TEST_F(LogFileTest, RotatesAtTheLimitAndKeepsAFewOldFiles) {
  log_.SetFile(file_, 1000, 3);
  for (int i = 0; i < 100; ++i)
    log_.Info("{}", Message(i));

  // Ten lines fit in 1000 bytes; 100 lines make ten files, of which four stay.
  for (int n = 0; n <= 3; ++n) {
    const fs::path path = n == 0 ? file_ : Generation(file_, n);
    SCOPED_TRACE(path.string());
    const auto lines = FileLines(path);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_LE(fs::file_size(path), 1000u);
    const int first = 90 - 10 * n;
    EXPECT_EQ(lines.front(), "[info] " + Message(first));
    EXPECT_EQ(lines.back(), "[info] " + Message(first + 9));
  }
  EXPECT_FALSE(fs::exists(Generation(file_, 4)));
}

TEST_F(LogFileTest, AFileLeftOverTheLimitByAnEarlierRunMovesOnTheFirstLine) {
  {
    std::ofstream old(file_);
    old << std::string(5000, 'x') << "\n";
  }
  // The old file already holds 5001 bytes, so the first line must rotate it whole rather than
  // append to it.
  log_.SetFile(file_, 1000, 3);
  log_.Info("{}", Message(1));
  EXPECT_EQ(FileLines(file_), std::vector<std::string>{"[info] " + Message(1)});
  EXPECT_EQ(fs::file_size(Generation(file_, 1)), 5001u);
}

TEST_F(LogFileTest, AppendsAcrossRunsBelowTheLimit) {
  log_.SetFile(file_, 1000, 3);
  log_.Info("{}", Message(1));
  Log again;
  again.SetEchoLevel(LogLevel::Error);
  again.SetFile(file_, 1000, 3);
  again.Info("{}", Message(2));
  EXPECT_EQ(FileLines(file_).size(), 2u);
  EXPECT_FALSE(fs::exists(Generation(file_, 1)));
}

}  // namespace
}  // namespace fenomen
