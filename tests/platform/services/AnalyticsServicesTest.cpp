/*
 * Checks what analytics calls made through an engine's services turn into at the sink. Most tests
 * swap in a RecordingAnalyticsSink, make a call and compare the service, operation and ordered
 * fields of the event that arrives, so a renamed event or a reordered field fails here. The
 * service also counts the events it sends, and that count is checked beside the sink's contents.
 * The last test leaves the default sink in place and looks at the log and the disk instead, with
 * and without a log file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/services/AppAnalytics.h"
#include "platform/services/AttributionTracker.h"
#include "platform/services/LogAnalyticsSink.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/services/ZavoAnalytics.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using Fields = std::vector<std::pair<std::string, AnalyticsValue>>;

// An engine that keeps no files, its analytics going to a recording.
class AnalyticsServicesTest : public ::testing::Test {
 protected:
  AnalyticsServicesTest() {
    // Only errors are echoed, so the refusals provoked below don't clutter the test output; the
    // log still keeps their lines for Contains to find.
    engine_.GetLog().SetEchoLevel(LogLevel::Error);
    engine_.Services().SetAnalyticsSink(&sink_);
  }

  test::TempDir dir_;
  RecordingAnalyticsSink sink_;  // outlives the engine
  Registry registry_;
  // Comes after the sink, registry and folder because members are destroyed in reverse order: the
  // engine holds a pointer to sink_ and must go first. The final false is the log file switch, the
  // same one the last test varies.
  Engine engine_{registry_, EngineConfig{{}, dir_.Path(), 1, false}};
};

TEST_F(AnalyticsServicesTest, EventsLeaveExactlyAsNamed) {
  struct Case {
    // Takes the engine as a parameter rather than capturing it, so the table can be built without
    // touching the engine and each call happens in the loop.
    std::function<void(Engine&)> send;
    const char* service;
    const char* operation;
    // Compared as a whole vector, so order and value type count as well as names: an integer field
    // must arrive as std::int64_t, not as text.
    Fields fields;
  };
  const std::vector<Case> cases = {
      {[](Engine& e) {
         e.Services().GetProductAnalytics().Progression(ProgressionStatus::Start, "Answers",
                                                        "Level_7_True");
       },
       "ProductAnalytics",
       "Progression",
       {{"status", "Start"}, {"partOne", "Answers"}, {"partTwo", "Level_7_True"}}},
      {[](Engine& e) {
         e.Services().GetProductAnalytics().Progression(ProgressionStatus::Complete, "World01",
                                                        "Level7Completed");
       },
       "ProductAnalytics",
       "Progression",
       {{"status", "Complete"}, {"partOne", "World01"}, {"partTwo", "Level7Completed"}}},
      {[](Engine& e) {
         e.Services().GetProductAnalytics().Design("Mansion_Purchase_BathRoom_Mirror");
       },
       "ProductAnalytics",
       "Design",
       {{"eventId", "Mansion_Purchase_BathRoom_Mirror"}}},
      {[](Engine& e) {
         e.Services().GetProductAnalytics().AdEvent(AdAction::RewardReceived, AdType::RewardedVideo,
                                                    "Rewarded", "Ballon_Ad_Watched");
       },
       "ProductAnalytics",
       "AdEvent",
       {{"action", "RewardReceived"},
        {"adType", "RewardedVideo"},
        {"sdkName", "Rewarded"},
        {"placement", "Ballon_Ad_Watched"}}},
      {[](Engine& e) { e.Services().GetAppAnalytics().LogEvent("Ballon__Ad_Watched", "Count", 1); },
       "AppAnalytics",
       "LogEvent",
       {{"name", "Ballon__Ad_Watched"}, {"parameterName", "Count"}, {"value", std::int64_t{1}}}},
      {[](Engine& e) {
         // The smallest 32-bit int, written as a subtraction because 2147483648 alone doesn't fit
         // an int and negating it would give a wider type. It must come through the widening to 64
         // bits with its sign.
         e.Services().GetAppAnalytics().LogEvent("Costumes_Ad_Watched", "Count", -2147483647 - 1);
       },
       "AppAnalytics",
       "LogEvent",
       {{"name", "Costumes_Ad_Watched"},
        {"parameterName", "Count"},
        {"value", std::int64_t{-2147483647 - 1}}}},
      {[](Engine& e) { e.Services().GetAttributionTracker().TrackEvent("q7m2xa"); },
       "AttributionTracker",
       "TrackEvent",
       {{"token", "q7m2xa"}}},
      {[](Engine& e) {
         e.Services().GetZavoAnalytics().InterstitialLoad("Inter_Level", "AppLovin");
       },
       "ZavoAnalytics",
       "InterstitialLoad",
       {{"placement", "Inter_Level"}, {"network", "AppLovin"}}},
      {[](Engine& e) { e.Services().GetZavoAnalytics().InterstitialLoadFail("no_network", -5001); },
       "ZavoAnalytics",
       "InterstitialLoadFail",
       {{"network", "no_network"}, {"reason", std::int64_t{-5001}}}},
      {[](Engine& e) { e.Services().GetZavoAnalytics().InterstitialShow("Inter_Level", "AdMob"); },
       "ZavoAnalytics",
       "InterstitialShow",
       {{"placement", "Inter_Level"}, {"network", "AdMob"}}},
      {[](Engine& e) {
         e.Services().GetZavoAnalytics().InterstitialShowFail("Inter_Level", "AdMob", 23);
       },
       "ZavoAnalytics",
       "InterstitialShowFail",
       {{"placement", "Inter_Level"}, {"network", "AdMob"}, {"reason", std::int64_t{23}}}},
      {[](Engine& e) { e.Services().GetZavoAnalytics().RewardVideoLoad("Restart", "Unity"); },
       "ZavoAnalytics",
       "RewardVideoLoad",
       {{"placement", "Restart"}, {"network", "Unity"}}},
      {[](Engine& e) { e.Services().GetZavoAnalytics().RewardVideoLoadFail("no_network", 204); },
       "ZavoAnalytics",
       "RewardVideoLoadFail",
       {{"network", "no_network"}, {"reason", std::int64_t{204}}}},
      {[](Engine& e) { e.Services().GetZavoAnalytics().RewardVideoShow("Restart", "Unity"); },
       "ZavoAnalytics",
       "RewardVideoShow",
       {{"placement", "Restart"}, {"network", "Unity"}}},
      {[](Engine& e) {
         e.Services().GetZavoAnalytics().RewardVideoShowFail("Restart", "Unity", 7);
       },
       "ZavoAnalytics",
       "RewardVideoShowFail",
       {{"placement", "Restart"}, {"network", "Unity"}, {"reason", std::int64_t{7}}}},
      {[](Engine& e) { e.Services().GetZavoAnalytics().BannerLoad("Banner", "Meta"); },
       "ZavoAnalytics",
       "BannerLoad",
       {{"placement", "Banner"}, {"network", "Meta"}}},
      {[](Engine& e) { e.Services().GetZavoAnalytics().BannerLoadFail("no_network", 0); },
       "ZavoAnalytics",
       "BannerLoadFail",
       {{"network", "no_network"}, {"reason", std::int64_t{0}}}},
      {[](Engine& e) { e.Services().GetZavoAnalytics().BannerShow("Banner", "Meta"); },
       "ZavoAnalytics",
       "BannerShow",
       {{"placement", "Banner"}, {"network", "Meta"}}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    c.send(engine_);
    // The sink is not cleared between cases, so after case i it must hold i + 1 events: a call
    // that sends nothing or sends twice fails here. Being an ASSERT, it also stops before back()
    // could be called on an empty vector.
    ASSERT_EQ(sink_.events.size(), i + 1) << c.service << "." << c.operation;
    const AnalyticsEvent& sent = sink_.events.back();
    EXPECT_EQ(sent.service, c.service) << sent.Describe();
    EXPECT_EQ(sent.operation, c.operation) << sent.Describe();
    EXPECT_EQ(sent.fields, c.fields) << sent.Describe();
  }
  // Equality also shows that building the engine and fetching the services sent nothing of their
  // own.
  EXPECT_EQ(engine_.Services().AnalyticsEventsSent(), static_cast<int>(cases.size()));
}

TEST_F(AnalyticsServicesTest, InitializeIsSentOncePerRun) {
  ProductAnalytics& product = engine_.Services().GetProductAnalytics();
  EXPECT_FALSE(product.Initialized());
  product.Initialize();
  // The second call must leave no event, so the recording below holds one line rather than two.
  product.Initialize();
  EXPECT_TRUE(product.Initialized());
  EXPECT_THAT(sink_.Lines(), ::testing::ElementsAre("ProductAnalytics.Initialize"));
}

TEST_F(AnalyticsServicesTest, AttributionTrackerSendsOnlySixLowerCaseLettersAndDigits) {
  struct Case {
    std::string token;
    bool sent;
  };
  // The last two rows are both six bytes long, so a length check alone would let them through;
  // each byte has to be looked at. The explicit length 6 in the final row keeps the zero byte,
  // since building from the plain literal would stop at it and only test a five-character token
  // again.
  const Case cases[] = {
      {"q7m2xa", true},
      {"000000", true},
      {"zzzzzz", true},
      {"Q7m2xa", false},
      {"q7m2x", false},
      {"q7m2xa1", false},
      {"", false},
      {"q7-2xa", false},
      {"q7 2xa", false},
      {"q7m2x\xC3\xA7", false},  // "ç" as its two bytes: six bytes, five letters
      {std::string("q7m2x\0", 6), false},
  };
  for (const Case& c : cases) {
    // Sink and log are both emptied each round, so the checks below see this token's outcome only.
    // The engine's sent count is not reset and runs on to the end.
    sink_.Clear();
    engine_.GetLog().Clear();
    engine_.Services().GetAttributionTracker().TrackEvent(c.token);
    EXPECT_EQ(sink_.events.size(), c.sent ? 1u : 0u) << c.token;
    // A token is either sent or named in the log: an accepted one must leave no line about the
    // tracker, and a refused one must leave some.
    EXPECT_EQ(engine_.GetLog().Contains("AttributionTracker"), !c.sent) << c.token;
  }
  // Of the eleven tokens only the first three are well formed.
  EXPECT_EQ(engine_.Services().AnalyticsEventsSent(), 3) << "a refused token is not counted";
}

TEST(AnalyticsDefaultSinkTest, EventsGoToAFileOnlyWhenTheEngineKeepsALogFile) {
  // Each pass has its own folder and engine, so files from the first pass can't satisfy or spoil
  // the checks of the second.
  for (const bool logToFile : {true, false}) {
    test::TempDir dir;
    Registry registry;
    Engine engine(registry, EngineConfig{{}, dir.Path(), 1, logToFile});
    engine.GetLog().SetEchoLevel(LogLevel::Error);
    engine.Services().GetProductAnalytics().Design("House_Unlocked");
    EXPECT_EQ(engine.Services().AnalyticsEventsSent(), 1);
    const auto file = dir.Path() / "analytics" / "events.jsonl";
    // Checked after a single event and with the engine still running, so the file has to appear
    // without waiting for shutdown.
    EXPECT_EQ(std::filesystem::exists(file), logToFile) << logToFile;
    // The log line is the counterpart of the file: the event shows up in exactly one of the two
    // places.
    EXPECT_EQ(engine.GetLog().Contains(
                  R"(analytics: ProductAnalytics.Design {"eventId":"House_Unlocked"})"),
              !logToFile)
        << logToFile;

    // A swapped-in sink takes the next events; null goes back to the default.
    RecordingAnalyticsSink recording;
    engine.Services().SetAnalyticsSink(&recording);
    engine.Services().GetProductAnalytics().Design("Room_Unlocked");
    // Also needed for lifetime: recording is declared after engine and destroyed before it, so the
    // engine must let go of it first.
    engine.Services().SetAnalyticsSink(nullptr);
    engine.Services().GetProductAnalytics().Design("Mansion_Entered");
    EXPECT_THAT(recording.Lines(),
                ::testing::ElementsAre(R"(ProductAnalytics.Design {"eventId":"Room_Unlocked"})"));
    // The count belongs to the services, not to a sink, so it runs on across both swaps: one event
    // to the default, one to the recording, one to the default again.
    EXPECT_EQ(engine.Services().AnalyticsEventsSent(), 3);
    if (logToFile) {
      std::ifstream in(file);
      std::vector<std::string> lines;
      for (std::string line; std::getline(in, line);)
        lines.push_back(line);
      // Two lines, not three: "Room_Unlocked" went to the recording. The first line surviving
      // shows that coming back to the default sink appends to the file instead of starting it
      // over.
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_THAT(lines[0], ::testing::HasSubstr(R"("eventId":"House_Unlocked")"));
      EXPECT_THAT(lines[1], ::testing::HasSubstr(R"("eventId":"Mansion_Entered")"));
    } else {
      // The pointer form of dynamic_cast yields null for another sink type, so a wrong default
      // fails the check rather than throwing.
      EXPECT_NE(dynamic_cast<LogAnalyticsSink*>(&engine.Services().GetAnalyticsSink()), nullptr);
      EXPECT_FALSE(std::filesystem::exists(dir.Path() / "analytics"));
    }
  }
}

}  // namespace
}  // namespace fenomen
