#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "support/KilledWriter.h"
#include "support/TempDir.h"
#include "wardrobe/CostumeStates.h"
#include "wardrobe/CostumeTable.h"

namespace fenomen {
namespace {

// A process killed while it changes costumes, at many moments: the save
// always has exactly one costume worn, the last acknowledged change's or the
// one after it, and no costume it had won is lost.
TEST(CostumeKillTest, AChangeCutShortLeavesExactlyOneCostumeWorn) {
  const std::string tool = FENOMEN_BINARY_DIR "/tests/costume_changer";
  ASSERT_TRUE(std::filesystem::exists(tool));
  const auto costumes = wardrobe::Costumes();
  int pastTheUnlocks = 0;
  for (const int ms : {0, 2, 5, 10, 20, 40, 80}) {
    SCOPED_TRACE(fmt::format("killed {} ms after the first change", ms));
    test::TempDir dir;
    const test::KilledWriter run =
        test::RunAndKill(tool, dir.Path(), 0, std::chrono::milliseconds(ms));
    ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL)
        << "the changer ended by itself, status " << run.status;
    ASSERT_FALSE(run.acknowledged.empty());
    const std::int64_t last = run.acknowledged.back();
    if (last >= static_cast<std::int64_t>(costumes.size())) ++pastTheUnlocks;

    Log log;
    log.SetEchoLevel(LogLevel::Error);
    const PrefStore store(dir.Path(), log);
    int worn = 0;
    for (const wardrobe::Costume& c : costumes) {
      if (wardrobe::StateOf(store, c) == 2) ++worn;
    }
    EXPECT_EQ(worn, 1);
    const wardrobe::Costume* on = wardrobe::Worn(store);
    ASSERT_NE(on, nullptr);
    const auto at = [&](std::int64_t j) {
      return &costumes[static_cast<std::size_t>(j) % costumes.size()];
    };
    EXPECT_TRUE(on == at(last) || on == at(last + 1)) << on->name << " after change " << last;
    const std::int64_t won = std::min<std::int64_t>(last + 1, costumes.size());
    for (std::int64_t j = 0; j < won; ++j)
      EXPECT_GT(wardrobe::StateOf(store, *at(j)), 0) << at(j)->name;
  }
  // Some kills must land among the cabinet's changes, or those prove nothing.
  EXPECT_GT(pastTheUnlocks, 0);
}

}  // namespace
}  // namespace fenomen
