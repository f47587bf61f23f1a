/*
 * Checks how a remote variable's text becomes a typed value, and what answers when there is none.
 * Parse picks a type from the text alone; LoadMediationVar then converts to the type asked for,
 * falling back to the local settings record and finally to false or zero. LoadRemoteData does the
 * same for variables declared in that record by name and type. The fixture needs no game, only the
 * services, and most tests call Start first because remote values are not read before the
 * mediation service is up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ads/RemoteConfig.h"
#include "ads/ZavoDebug.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/services/PlatformServices.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

// The service holder alone, its local mediation service started at once.
class RemoteConfigTest : public ::testing::Test {
 protected:
  // RemoteConfig and ZavoDebug keep static state, so both are set anew here; otherwise a record or
  // log level from one test would leak into the next.
  RemoteConfigTest()
      : store_(dir_.Path(), log_),
        services_(ServicesConfig{dir_.Path(), dir_.Path(), false}, log_, store_) {
    log_.SetEchoLevel(LogLevel::Error);
    RemoteConfig::Reset();
    ZavoDebug::Attach(log_, DebugLogLevel::Default);
  }
  // Runs before the members are destroyed, so ZavoDebug lets go of the log while it still exists.
  ~RemoteConfigTest() override { ZavoDebug::Reset(); }

  // With a start-up time of 0, a single update of zero seconds completes the start. It is not part
  // of the constructor because one test reads a variable beforehand.
  void Start() {
    LocalAdMediation& local = services_.LocalMediation();
    local.Settings().startupSeconds = 0;
    local.Initialize({});
    local.Update(0);
  }
  void SetRemote(const std::string& name, const std::string& text) {
    services_.LocalMediation().Settings().remoteVariables[name] = text;
  }
  // An empty optional means that a text was found but could not be converted. A variable that is
  // found nowhere gives false or zero instead.
  template <typename T>
  std::optional<T> Var(const std::string& name) {
    return RemoteConfig::LoadMediationVar<T>(services_, name);
  }
  // Searches everything logged since the test began, so a check that a line is absent must come
  // before the step that logs it.
  bool Logged(const std::string& fragment) {
    for (const std::string& line : log_.Lines()) {
      if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  // Members are built in this order and each needs the ones above it: the log and folder feed the
  // store, and all three feed the services.
  test::TempDir dir_;
  Log log_;
  PrefStore store_;
  PlatformServices services_;
};

TEST(RemoteConfigParseTest, ASwitchFirstThenAnIntAFloatADoubleALongElseTheText) {
  using V = RemoteConfig::Value;
  struct Case {
    const char* text;
    V value;
  };
  // The type matters as much as the value: "1" is an integer, not a switch. Spaces around a number
  // are accepted, but trailing letters make the whole text plain, as in "12abc". 1e39 is beyond
  // the largest float, about 3.4e38, so it becomes a double.
  const Case cases[] = {
      {"45", V{std::int32_t{45}}},
      {"1", V{std::int32_t{1}}},
      {" -7 ", V{std::int32_t{-7}}},
      {"+3", V{std::int32_t{3}}},
      {"TRUE", V{true}},
      {"fAlSe", V{false}},
      {"1.5", V{1.5f}},
      {"1e39", V{1e39}},
      {"yes", V{std::string("yes")}},
      {"", V{std::string("")}},
      {"nan", V{std::string("nan")}},
      {"12abc", V{std::string("12abc")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RemoteConfig::Parse(c.text), c.value) << '"' << c.text << '"';
  }
}

// Parsing and asking are separate steps: "1" parses as an integer yet reads as true when a bool is
// wanted, and "TRUE" parses as a switch yet reads as 1.0 when a float is wanted.
TEST_F(RemoteConfigTest, RemoteTextsAreConvertedToTheTypeAskedFor) {
  Start();
  SetRemote("interstitialTimer", "45");
  SetRemote("bannersDisabled", "1");
  SetRemote("rewardedAdsDisabled", "TRUE");
  SetRemote("interstitialsDisabled", "0");
  SetRemote("rvInterstitialTimer", "2.5");
  EXPECT_EQ(Var<float>("interstitialTimer"), 45.0f);
  EXPECT_EQ(Var<bool>("bannersDisabled"), true);
  EXPECT_EQ(Var<bool>("rewardedAdsDisabled"), true);
  EXPECT_EQ(Var<float>("rewardedAdsDisabled"), 1.0f);
  EXPECT_EQ(Var<bool>("interstitialsDisabled"), false);
  EXPECT_EQ(Var<float>("rvInterstitialTimer"), 2.5f);
  EXPECT_TRUE(Logged("Remote Variable found from server! : remoteValStr = 45"));
}

TEST_F(RemoteConfigTest, AnUnparsableRemoteTextCannotBeConvertedSoTheReadFails) {
  Start();
  // Only the words true and false are switches, so "off" stays text. The read fails rather than
  // giving false, which a caller could mistake for a real answer.
  SetRemote("bannersDisabled", "off");
  SetRemote("interstitialTimer", "soon");
  EXPECT_FALSE(Var<bool>("bannersDisabled").has_value());
  EXPECT_FALSE(Var<float>("interstitialTimer").has_value());
  EXPECT_EQ(Var<std::string>("interstitialTimer"), "soon") << "a text asked for as text";
}

TEST_F(RemoteConfigTest, WithoutARemoteValueTheLocalRecordAnswers) {
  Start();
  // Before a record is applied, its defaults answer: false for the switches and 0 for the timers.
  EXPECT_EQ(Var<bool>("bannersDisabled"), false);
  EXPECT_EQ(Var<float>("interstitialTimer"), 0.0f);
  EXPECT_EQ(Var<float>("rvInterstitialTimer"), 0.0f);
  RemoteConfigSettings record;
  record.interstitialTimer = 12;
  record.rewardedAdsDisabled = true;
  record.interstitialStartLevel = 4;
  RemoteConfig::Module().ApplySettings(record);
  EXPECT_EQ(Var<float>("interstitialTimer"), 12.0f);
  EXPECT_EQ(Var<bool>("rewardedAdsDisabled"), true);
  EXPECT_EQ(Var<float>("interstitialStartLevel"), 4.0f);
  EXPECT_EQ(Var<bool>("noSuchVariable"), false) << "neither remote nor in the table";
  EXPECT_EQ(Var<float>("noSuchVariable"), 0.0f);
}

TEST_F(RemoteConfigTest, BeforeTheServiceHasStartedAndWithNoNameEveryReadIsFalseOrZero) {
  SetRemote("bannersDisabled", "true");
  EXPECT_EQ(Var<bool>("bannersDisabled"), false);
  EXPECT_TRUE(Logged("before the ad mediation service has finished starting"));
  Start();
  EXPECT_EQ(Var<bool>(""), false);
  EXPECT_TRUE(Logged("Aborting - Attempting to load remote data for a null object."));
  // The text set before the start was kept, and the same read now finds it.
  EXPECT_EQ(Var<bool>("bannersDisabled"), true);
}

TEST_F(RemoteConfigTest, LoadRemoteDataReadsTheDeclaredVariableOfTheRightType) {
  Start();
  RemoteConfigSettings record;
  // Lookup goes by name and type together, so "lives" can be declared twice and give 3 as an
  // integer but 1.5 as a float.
  record.remoteValArray = {{"", myEnum::Int_, "5"},
                           {"lives", myEnum::Float_, "1.5"},
                           {"lives", myEnum::Int_, "3"},
                           {"broken", myEnum::Int_, "three"},
                           {"title", myEnum::String_, "Hello"}};
  RemoteConfig::Module().ApplySettings(record);
  EXPECT_EQ(RemoteConfig::LoadRemoteData<std::int32_t>(services_, "lives"), 3);
  EXPECT_EQ(RemoteConfig::LoadRemoteData<float>(services_, "lives"), 1.5f);
  EXPECT_EQ(RemoteConfig::LoadRemoteData<double>(services_, "lives"), 0.0) << "no double declared";
  EXPECT_EQ(RemoteConfig::LoadRemoteData<std::string>(services_, "title"), "Hello");
  // Must stand before the "broken" read. It also shows that the undeclared double above returned 0
  // without logging this line.
  EXPECT_FALSE(Logged("VARIABLE NOT FOUND IN SETTINGS WINDOW"));
  EXPECT_EQ(RemoteConfig::LoadRemoteData<std::int32_t>(services_, "broken"), 0);
  EXPECT_TRUE(Logged("VARIABLE NOT FOUND IN SETTINGS WINDOW"));
  // A remote text replaces the declared one: 9 is returned although the record says "3".
  SetRemote("lives", "9");
  EXPECT_EQ(RemoteConfig::LoadRemoteData<std::int32_t>(services_, "lives"), 9) << "the server wins";
}

TEST_F(RemoteConfigTest, TheDebugLevelDecidesWhatIsLogged) {
  Start();
  ZavoDebug::Attach(log_, DebugLogLevel::Error);
  SetRemote("interstitialTimer", "45");
  // The value is not needed; the read is made for the line it would log at the Default level.
  Var<float>("interstitialTimer");
  EXPECT_FALSE(Logged("Remote Variable found")) << "a Default line under Error";
  // None silences even Error lines, the only kind the previous level was shown to be stricter than
  // Default for.
  ZavoDebug::Attach(log_, DebugLogLevel::None);
  ZavoDebug::Log(DebugLogLevel::Error, "not at all");
  EXPECT_FALSE(Logged("not at all"));
}

}  // namespace
}  // namespace fenomen
