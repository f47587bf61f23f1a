#include <gtest/gtest.h>

#include <cstdlib>

namespace fenomen::test {
namespace {

// The tests read the game's English: whatever language this machine speaks,
// a fresh save starts in English unless a test sets the locale itself.
class EnglishLocale : public ::testing::Environment {
 public:
  void SetUp() override { setenv("LANGUAGE", "en", 1); }
};

[[maybe_unused]] ::testing::Environment* const kEnglishLocale =
    ::testing::AddGlobalTestEnvironment(new EnglishLocale);

}  // namespace
}  // namespace fenomen::test
