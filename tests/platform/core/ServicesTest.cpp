/*
 * Tests the platform services that open web addresses, tell the time, choose a language and play
 * sound or haptics. Recording or fixed implementations let a test ask afterwards what was
 * requested, while the system opener really starts a program, found through a changed PATH.
 * Several results are checked through the text kept in a Log, so the wording of those messages is
 * part of the contract. PATH and the language variables belong to the whole process, so tests that
 * change them declare a ScopedEnv before the object under test and must not run on parallel
 * threads.
 */
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/FixedClock.h"
#include "platform/core/Log.h"
#include "platform/core/LogHaptics.h"
#include "platform/core/RecordingWebOpener.h"
#include "platform/core/SilentAudio.h"
#include "platform/core/SystemWebOpener.h"
#include "platform/services/Localisation.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using ::testing::ElementsAre;

// Sets (or, with nullopt, removes) environment variables for one scope.
class ScopedEnv {
 public:
  void Set(const char* name, std::optional<std::string> value) {
    // Only the first Set of a name saves the old value. A second Set in the same scope would
    // otherwise save the test's own value and restore that.
    if (saved_.count(name) == 0) {
      const char* old = std::getenv(name);
      // Copied into a string at once, because the pointer from getenv may go stale when setenv
      // changes the variable. An unset variable is kept as nullopt, which is not the same as set
      // but empty.
      saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // Variables that did not exist before are removed again, not left behind empty.
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(ServicesTest, OnlyPlainHttpAndHttpsAddressesAreSafe) {
  struct Case {
    std::string url;
    bool safe;
  };
  // The row with the embedded NUL gives its length, 20 characters of address plus NUL and x,
  // because a plain literal would end at the NUL and test an acceptable address instead. The ports
  // show the limit from both sides: 8443 passes, an empty port and six digits do not.
  const std::vector<Case> cases = {
      {"http://example.com", true},
      {"https://play.example.com/store/apps?id=com.x.y&hl=tr#top", true},
      {"HTTPS://Example.COM:8443/a/b", true},
      {"https://example.com?q=1", true},
      {"https://example.com/a;b$(touch${IFS}x)|{1}", true},  // harmless: no shell
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.com", false},
      {"mailto:a@example.com", false},
      {"http://x y", false},
      {"http://example.com/a b", false},
      {"-http://example.com", false},
      {" http://example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://-rf.example.com", false},
      {"https://user@example.com", false},
      {"https://example.com:", false},
      {"https://example.com:123456", false},
      {"https://example.com/\"quoted\"", false},
      {"https://example.com/it's", false},
      {"https://example.com/a\\b", false},
      {"https://example.com/\x01", false},
      {std::string("https://example.com/\0x", 22), false},
      {"https://example.com/\xC3\xA7", false},
      {"http:example.com", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSafeWebAddress(c.url), c.safe) << c.url;
  }
}

TEST(ServicesTest, WebOpenersRefuseUnsafeAddressesAndSay) {
  Log log;
  log.SetEchoLevel(LogLevel::Error);
  RecordingWebOpener recording(log);
  EXPECT_TRUE(recording.Open("https://example.com/fenomen"));
  EXPECT_FALSE(recording.Open("javascript:alert(1)"));
  // An address lands in exactly one of the two lists, so a refused one must not show up in opened.
  EXPECT_THAT(recording.opened, ElementsAre("https://example.com/fenomen"));
  EXPECT_THAT(recording.refused, ElementsAre("javascript:alert(1)"));
  EXPECT_TRUE(log.Contains("refused to open \"javascript:alert(1)\""));

  SystemWebOpener system(log);
  // The trailing newline is logged as a question mark, so an address cannot split a log message
  // into two lines.
  EXPECT_FALSE(system.Open("file:///etc/passwd\n"));
  EXPECT_TRUE(log.Contains("refused to open \"file:///etc/passwd?\""));
}

TEST(ServicesTest, SystemWebOpenerStartsXdgOpenWithTheAddressAsOneArgument) {
  // A stand-in xdg-open on PATH that writes down what it was given.
  test::TempDir dir;
  const auto out = dir.Path() / "args.txt";
  const auto script = dir.Path() / "xdg-open";
  {
    // printf reuses its format for each argument, giving the argument count and then the
    // arguments, each followed by a bar. The script writes to a .part file and renames it, so the
    // wait below cannot find a half-written note. The inner block closes the stream first, since a
    // script still open for writing may fail to start.
    std::ofstream s(script);
    s << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << ".part'\nmv '"
      << out.string() << ".part' '" << out.string() << "'\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  ScopedEnv env;
  // The temporary directory comes first so that its xdg-open is found before an installed one. The
  // system directories stay because the script needs mv.
  env.Set("PATH", dir.Path().string() + ":/usr/bin:/bin");

  Log log;
  log.SetEchoLevel(LogLevel::Error);
  SystemWebOpener opener(log);
  const std::string url = "https://example.com/a;b$(touch${IFS}pwned)&c=1";
  ASSERT_TRUE(opener.Open(url));
  // It does not wait for the program; wait here for its note.
  for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
    // At most 500 waits of 10 ms, about 5 s. If the note never appears, args is empty and the
    // comparison below fails.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(out);
  std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(args, "1|" + url + "|");
  // A shell would have run the touch in the address and left this file in the working directory.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
}

TEST(ServicesTest, FixedClockRollsOverMinutesDaysMonthsAndYears) {
  struct Case {
    const char* what;
    LocalDateTime start;
    double advance;
    LocalDateTime expected;
  };
  // Fields run from year down to second, and the advance is in seconds. For the leap day, 23:59:30
  // plus 45 s passes midnight by 15 s and lands on 29 February, which 2028 has and 2027 has not.
  const Case cases[] = {
      {"minute", {2026, 3, 10, 9, 59, 59}, 1, {2026, 3, 10, 10, 0, 0}},
      {"new year", {2026, 12, 31, 23, 59, 59}, 1, {2027, 1, 1, 0, 0, 0}},
      {"end of a 30-day month", {2026, 4, 30, 23, 0, 0}, 3600, {2026, 5, 1, 0, 0, 0}},
      {"leap day", {2028, 2, 28, 23, 59, 30}, 45, {2028, 2, 29, 0, 0, 15}},
      {"no leap day", {2027, 2, 28, 12, 0, 0}, 86400, {2027, 3, 1, 12, 0, 0}},
      {"a whole day at once", {2026, 1, 31, 8, 30, 0}, 86400 * 2, {2026, 2, 2, 8, 30, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixedClock clock;
    clock.Set(c.start);
    const auto unix = clock.UnixSeconds();
    clock.Advance(c.advance);
    const LocalDateTime now = clock.Now();
    EXPECT_EQ(now.year, c.expected.year);
    EXPECT_EQ(now.month, c.expected.month);
    EXPECT_EQ(now.day, c.expected.day);
    EXPECT_EQ(now.hour, c.expected.hour);
    EXPECT_EQ(now.minute, c.expected.minute);
    EXPECT_EQ(now.second, c.expected.second);
    // Compared as a difference, so the row does not depend on the absolute Unix time. The advances
    // are whole seconds, so the cast loses nothing.
    EXPECT_EQ(clock.UnixSeconds() - unix, static_cast<std::int64_t>(c.advance));
  }
}

TEST(ServicesTest, FixedClockAddsUpFramesAndKeepsUnixAndLocalTogether) {
  FixedClock clock;
  clock.SetUnixSeconds(0);
  // 59 frames make 59/60 s, still second 0. The clock has to carry the fraction from call to call,
  // or the sixtieth frame would not reach 1.
  for (int i = 0; i < 59; ++i)
    clock.Advance(1.0 / 60.0);
  EXPECT_EQ(clock.UnixSeconds(), 0);
  clock.Advance(1.0 / 60.0);
  EXPECT_EQ(clock.UnixSeconds(), 1);
  clock.Advance(-5);  // never backwards
  EXPECT_EQ(clock.UnixSeconds(), 1);

  clock.Set({1970, 1, 2, 0, 0, 0});
  EXPECT_EQ(clock.UnixSeconds(), 86400);
  // Changing the offset moves the local time and leaves the Unix time alone: midnight becomes
  // 03:00.
  clock.SetUtcOffset(3 * 3600);  // Istanbul
  EXPECT_EQ(clock.UnixSeconds(), 86400);
  EXPECT_EQ(clock.Now().hour, 3);
  // Set takes local time, so the offset is subtracted: 1800 s into the day minus 10800 s is 9000 s
  // before midnight UTC.
  clock.Set({2026, 6, 1, 0, 30, 0});
  EXPECT_EQ(clock.Now().hour, 0);
  EXPECT_EQ(clock.Now().day, 1);
  EXPECT_EQ(clock.UnixSeconds() % 86400, 21 * 3600 + 30 * 60);  // 21:30 UTC the day before
}

TEST(ServicesTest, LocalisationPicksTheFirstAvailableLanguageFromTheEnvironment) {
  test::TempDir assets;
  {
    std::ofstream f(assets.Path() / "languages.json");
    f << R"({"available": ["en", "tr", "de"], "default": "tr"})";
  }
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lang;
    std::string selected;
  };
  // LANGUAGE is tried first, then LC_ALL, then LANG. A variable that names no available language
  // does not end the search: with fr, es_ES and en_US the result comes from the last one. Region,
  // encoding and letter case do not matter.
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "de"},
      {nullptr, "en_GB.UTF-8", "de_DE.UTF-8", "en"},
      {"fr:de", nullptr, "en_US.UTF-8", "de"},  // the list by preference, past the missing one
      {"fr", "es_ES.UTF-8", "en_US.UTF-8", "en"},
      {nullptr, "C", "C.UTF-8", "tr"},  // nothing usable: the default
      {nullptr, nullptr, "TR_tr@euro", "tr"},
      {nullptr, nullptr, nullptr, "tr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.language ? c.language : "-") << " / " << (c.lcAll ? c.lcAll : "-") << " / "
                 << (c.lang ? c.lang : "-"));
    ScopedEnv env;
    // A null pointer must not reach the std::string constructor, so it becomes nullopt and Set
    // removes the variable.
    const auto opt = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
    env.Set("LANGUAGE", opt(c.language));
    env.Set("LC_ALL", opt(c.lcAll));
    env.Set("LANG", opt(c.lang));
    Log log;
    Localisation languages(assets.Path(), log);
    EXPECT_THAT(languages.AvailableLanguages(), ElementsAre("en", "tr", "de"));
    EXPECT_EQ(languages.SelectedLanguage(), c.selected);
  }

  ScopedEnv env;
  env.Set("LANGUAGE", std::nullopt);
  env.Set("LC_ALL", std::nullopt);
  env.Set("LANG", "tr_TR.UTF-8");
  Log log;
  Localisation languages(assets.Path(), log);
  // A refused Select leaves the current language in place.
  EXPECT_FALSE(languages.Select("fr"));
  EXPECT_EQ(languages.SelectedLanguage(), "tr");
  EXPECT_TRUE(languages.Select("de"));
  EXPECT_EQ(languages.SelectedLanguage(), "de");
}

TEST(ServicesTest, LocalisationFallsBackToEnglishWithoutAUsableFile) {
  ScopedEnv env;
  env.Set("LANGUAGE", std::nullopt);
  env.Set("LC_ALL", std::nullopt);
  // Turkish is asked for on purpose: if the list in the last row were kept despite its bad
  // default, tr would be selected instead of en.
  env.Set("LANG", "tr_TR.UTF-8");
  const std::pair<const char*, const char*> files[] = {
      {nullptr, nullptr},  // no file: quietly English
      {"not json", "not valid JSON"},
      {R"({"available": "en"})", "\"available\" must be a non-empty list"},
      {R"({"available": ["en", "Turkish"]})", "not a language code"},
      {R"({"available": ["en", "tr"], "default": "de"})", "\"default\" must be one of"},
  };
  for (const auto& [content, error] : files) {
    SCOPED_TRACE(content ? content : "no file");
    test::TempDir assets;
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // Localisation reads it.
    if (content != nullptr) std::ofstream(assets.Path() / "languages.json") << content;
    Log log;
    log.SetEchoLevel(LogLevel::Error);
    Localisation languages(assets.Path(), log);
    EXPECT_THAT(languages.AvailableLanguages(), ElementsAre("en"));
    EXPECT_EQ(languages.SelectedLanguage(), "en");
    if (error != nullptr) {
      EXPECT_TRUE(log.Contains(error));
    } else {
      EXPECT_TRUE(log.Lines().empty());
    }
  }
}

TEST(ServicesTest, SilentAudioAndLogHapticsRecordWhatWasAsked) {
  SilentAudio audio;
  audio.Play(AudioChannel::Music, "theme", true);
  audio.Play(AudioChannel::Effects, "pop", false);
  EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music));
  // Only a looping sound counts as playing; one played once is not reported even right after the
  // call.
  EXPECT_FALSE(audio.IsPlaying(AudioChannel::Effects));
  // A one-shot is recorded for its channel but does not replace the loop running there.
  audio.PlayOneShot(AudioChannel::Music, "sting", 0.5f);
  EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music));
  audio.Play(AudioChannel::Music, "intro", false);  // replaces the loop
  EXPECT_FALSE(audio.IsPlaying(AudioChannel::Music));
  audio.Play(AudioChannel::Music, "theme", true);
  audio.Stop(AudioChannel::Music);
  EXPECT_FALSE(audio.IsPlaying(AudioChannel::Music));
  // Volumes above 1 are clamped to 1.
  audio.SetVolume(AudioChannel::Effects, 2);
  EXPECT_EQ(audio.Volume(AudioChannel::Effects), 1);
  EXPECT_EQ(audio.Volume(AudioChannel::Music), 1);
  EXPECT_THAT(audio.Played(AudioChannel::Music), ElementsAre("theme", "sting", "intro", "theme"));
  // Four Play calls, one PlayOneShot, one Stop and one SetVolume. The queries are not recorded.
  EXPECT_EQ(audio.calls.size(), 7u);

  Log log;
  LogHaptics haptics(log);
  haptics.Pulse(HapticPulse::Rigid);
  haptics.Pulse(HapticPulse::Medium);
  haptics.Pulse(HapticPulse::Rigid);
  EXPECT_EQ(haptics.Count(), 3);
  EXPECT_EQ(haptics.Count(HapticPulse::Rigid), 2);
  EXPECT_TRUE(log.Contains("medium pulse"));
}

}  // namespace
}  // namespace fenomen
