/*
 * Runs real helper programs through RunHelper and checks how their endings are told apart: an exit
 * code, a signal, a failed start or a missed deadline.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "platform/core/HelperProgram.h"

namespace fenomen {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

TEST(HelperProgramTest, TellsHowAWaitedHelperEnded) {
  struct Case {
    std::vector<std::string> argv;
    bool ok;
    int code;
    int signal;
    int startError;
    const char* described;
  };
  // Exit code and signal exclude each other: a killed helper has code -1, and so has one that
  // didn't start. An empty command line is reported as EINVAL.
  const std::vector<Case> cases = {
      {{"true"}, true, 0, 0, 0, "exit code 0"},
      {{"sh", "-c", "exit 5"}, false, 5, 0, 0, "exit code 5"},
      {{"sh", "-c", "kill -9 $$"}, false, -1, SIGKILL, 0, "signal 9"},
      {{"fenomen-no-such-helper"}, false, -1, 0, ENOENT, "cannot be started"},
      {{}, false, -1, 0, EINVAL, "cannot be started"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.described);
    const HelperExit exit = RunHelper(c.argv, 5s);
    EXPECT_EQ(exit.Ok(), c.ok);
    EXPECT_EQ(exit.code, c.code);
    EXPECT_EQ(exit.signal, c.signal);
    EXPECT_EQ(exit.startError, c.startError);
    EXPECT_FALSE(exit.timedOut);
    EXPECT_THAT(exit.Describe(), HasSubstr(c.described));
  }
}

TEST(HelperProgramTest, AHelperThatHangsIsKilledAtTheDeadline) {
  // The helper would sleep for 30 seconds, so returning after 50 ms shows that the wait was cut
  // short.
  const HelperExit exit = RunHelper({"sleep", "30"}, 50ms);
  EXPECT_TRUE(exit.timedOut);
  EXPECT_FALSE(exit.Ok());
  EXPECT_EQ(exit.Describe(), "no answer in time");
}

}  // namespace
}  // namespace fenomen
