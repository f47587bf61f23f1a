/*
 * Pins the text that FollowerSimplifier gives on both sides of its thresholds.
 */
#include <gtest/gtest.h>

#include "followers/FollowerFormat.h"

namespace fenomen {
namespace {

TEST(FollowerFormatTest, ThousandsAndMillionsStartAboveTheRoundNumber) {
  struct Case {
    float follower;
    const char* shown;
  };
  // Both limits are exclusive: 1000 stays plain while 1001 becomes 1.0K, and 999999 rounds to
  // 1000.0K without moving up to M.
  const Case cases[] = {
      {0, "0"},
      {12.5f, "12.5"},
      {999, "999"},
      {1000, "1000"},
      {1001, "1.0K"},
      {15240, "15.2K"},
      {10030, "10.0K"},
      {999999, "1000.0K"},
      {1000000, "1000.0K"},
      {1000001, "1.00M"},
      {2345678, "2.35M"},
      {150000000, "150.00M"},
      // A plain count keeps at most 7 significant digits.
      {100.12345f, "100.1235"},
      {999.99997f, "1000"},
      {999.99994f, "999.9999"},
      {0.1f, "0.1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FollowerSimplifier(c.follower), c.shown) << c.follower;
  }
}

}  // namespace
}  // namespace fenomen
