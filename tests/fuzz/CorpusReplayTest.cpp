/*
 * Runs each fuzz target over the files in its own corpus directory. The suite is parameterised by
 * target, so one target gives one test, which reads its files as raw bytes and expects the entry
 * function to return 0 for them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "targets/FuzzTargets.h"

namespace fenomen {
namespace {

namespace fs = std::filesystem;

// Every input the fuzzers kept, each finding among them, read again by the
// same entry functions: a crash fixed once stays fixed.
class CorpusReplayTest : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(CorpusReplayTest, EveryKeptInputIsReadCleanly) {
  const fuzz::Target& target = GetParam();
  const fs::path dir = fs::path(FENOMEN_FUZZ_CORPUS_DIR) / target.name;
  ASSERT_TRUE(fs::is_directory(dir)) << dir << ": run scripts/fuzz.sh to make it";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting makes each run replay the files in the
  // same sequence.
  std::sort(files.begin(), files.end());
  // Without this check an empty directory would pass with nothing replayed.
  ASSERT_FALSE(files.empty()) << dir;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplayTest, ::testing::ValuesIn(fuzz::Targets()),
                         [](const ::testing::TestParamInfo<fuzz::Target>& info) {
                           // The name becomes part of the test's name, so it must be unique and a
                           // valid GoogleTest suffix.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace fenomen
