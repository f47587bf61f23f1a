#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "house/HouseGame.h"
#include "platform/core/Log.h"
#include "support/KilledWriter.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

// A process killed while the strip scrolls to a bought prop: the gold and
// the prop were stored together, so the next start has both.
TEST(HouseKillTest, APurchaseCutShortDuringItsScrollIsKeptWholeAtTheNextStart) {
  const std::string tool = FENOMEN_BINARY_DIR "/tests/house_buyer";
  ASSERT_TRUE(std::filesystem::exists(tool));
  test::TempDir dir;
  const test::KilledWriter run =
      test::RunAndKill(tool, dir.Path(), 0, std::chrono::milliseconds(150));
  ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL)
      << "the buyer ended by itself, status " << run.status;
  ASSERT_EQ(run.acknowledged, std::vector<std::int64_t>{1}) << "killed before the prop arrived";

  test::HouseGame game(0);
  game.RelaunchAt(dir.Path());
  game.Driver().RecordAnalytics();
  game.Driver().Start(0);
  game.Driver().StepFrames(3);
  game.OpenLevel(5);
  EXPECT_EQ(keys::fireplaceHolder.Get(game.Store()), 1);
  EXPECT_EQ(keys::Gold.Get(game.Store()), 1000 - 250);
  EXPECT_EQ(GoldManager::instance->gold, 1000 - 250);
  EXPECT_TRUE(game.HolderShown("LivingRoom_Fireplace"));
  EXPECT_FALSE(game.Named("fireplaceHolderConfetti")->ActiveSelf()) << "no celebration at start";
}

}  // namespace
}  // namespace fenomen
