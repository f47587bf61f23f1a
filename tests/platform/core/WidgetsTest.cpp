/*
 * Runs the widgets inside a real engine, with a silent audio device and a journal in place of
 * speakers and game code. Most tests load a scene from JSON, reach the objects by path, then act
 * on them directly, through named operations or by advancing frames. What happened is read back
 * from the widgets' own fields, the static Recorder journal, the per-object trigger logs, the
 * audio call list or the engine's log. The journal outlives a test, so the fixture clears it
 * before each one.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/AudioSource.h"
#include "platform/core/Button.h"
#include "platform/core/CountingText.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/SilentAudio.h"
#include "platform/core/Text.h"
#include "platform/core/TriggerArea2D.h"
#include "platform/core/TriggerSystem.h"
#include "platform/core/WidgetTypes.h"
#include "platform/services/PlatformServices.h"
#include "support/Recorder.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using test::Recorder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Notes every trigger message with the other object's tag.
class TriggerLog : public Behaviour {
 public:
  // Messages in order of arrival, so a test can check both their count and their sequence.
  std::vector<std::string> seen;
  void OnTriggerEnter2D(ViewObject& other) override { seen.push_back("enter:" + other.Tag()); }
  void OnTriggerExit2D(ViewObject& other) override { seen.push_back("exit:" + other.Tag()); }
};

// Builds a fresh engine for each test, with the widgets and the Recorder registered under the type
// names the scene data uses.
class WidgetsTest : public ::testing::Test {
 protected:
  WidgetsTest() {
    RegisterWidgets(registry_);
    Recorder::Register(registry_);
    engine_ = std::make_unique<Engine>(registry_, EngineConfig{dir_.Path(), dir_.Path(), 1, false});
    engine_->GetLog().SetEchoLevel(LogLevel::Error);
    // The engine gets a pointer to the fixture's own audio object, so tests can inspect the calls
    // the widgets made.
    engine_->Services().SetAudio(&audio_);
    Recorder::journal.clear();
    // Lifecycle notes would mix with the operations the tests compare exactly. The flag is static,
    // so the destructor has to turn it back on for other tests.
    Recorder::noteLifecycle = false;
  }
  ~WidgetsTest() override { Recorder::noteLifecycle = true; }

  // Takes just the array of objects and wraps it into a scene document. The name "test.json" is
  // what a failed load must mention in its log line.
  bool Load(const nlohmann::json& objects) {
    return engine_->LoadSceneDocument({{"objects", objects}}, "test.json");
  }
  // The reason of the last failed load, from the log.
  std::string LastLogLine() const {
    // An empty log gives an empty string, which fails a search for a reason instead of reading
    // past the end.
    const auto lines = engine_->GetLog().Lines();
    return lines.empty() ? "" : lines.back();
  }

  test::TempDir dir_;
  Registry registry_;
  SilentAudio audio_;
  // Declared last and so destroyed first, while the audio object, the registry and the directory
  // it was given still exist.
  std::unique_ptr<Engine> engine_;
};

TEST_F(WidgetsTest, SceneDataFillsEveryWidget) {
  // In these initialiser lists, a list of pairs that each start with a string becomes a JSON
  // object. The additional brace around a component's pairs is what makes "components" an array.
  ASSERT_TRUE(Load({
      {{"name", "Title"},
       {"components",
        {{{"type", "Text"},
          {"text", "Fenomen"},
          {"font", "bold"},
          {"fontSize", 72},
          {"color", "#ff0000"},
          {"align", "left"},
          {"valign", "top"},
          {"wrap", false}}}}},
      {{"name", "Bar"},
       {"components",
        {{{"type", "Image"},
          {"sprite", "emoji:👗"},
          {"fillAmount", 1.5},
          {"fillMethod", "radial"},
          {"fillOrigin", 2}}}}},
  }));
  const auto* text = engine_->FindPath("/Title")->Get<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Fenomen");
  EXPECT_EQ(text->font, "bold");
  EXPECT_EQ(text->fontSize, 72);
  // A colour given with six digits is fully opaque: "#ff0000" has no alpha part and yields alpha
  // 1.
  EXPECT_EQ(text->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(text->align, "left");
  EXPECT_EQ(text->valign, "top");
  EXPECT_FALSE(text->wrap);

  auto* image = engine_->FindPath("/Bar")->Get<Image>();
  ASSERT_NE(image, nullptr);
  // The text before the colon picks the kind and the rest is the source, so "emoji:👗" splits into
  // Emoji and the bare character.
  EXPECT_EQ(image->Kind(), SpriteKind::Emoji);
  EXPECT_EQ(image->Source(), "👗");
  EXPECT_EQ(image->fillAmount, 1);  // clamped
  EXPECT_EQ(image->fillMethod, "radial");
  EXPECT_EQ(image->fillOrigin, 2);

  // Operations by name, as buttons and animation events reach them.
  EXPECT_TRUE(engine_->CallOperation(*engine_->FindPath("/Bar"), "SetFill", -0.5f));
  // The low end is clamped as well, and by the operation as much as by loading: -0.5 becomes 0.
  EXPECT_EQ(image->fillAmount, 0);
  EXPECT_TRUE(engine_->CallOperation(*engine_->FindPath("/Bar"), "SetSprite",
                                     std::string("png:ui/star.png")));
  EXPECT_EQ(image->Kind(), SpriteKind::Png);
  EXPECT_EQ(image->Source(), "ui/star.png");
  image->SetSprite("svg:art/heroine/torso.svg");
  EXPECT_EQ(image->Kind(), SpriteKind::Svg);
  EXPECT_EQ(image->Source(), "art/heroine/torso.svg");
  image->SetSprite("svg:../outside.svg");  // refused at run time too
  EXPECT_EQ(image->sprite, "svg:art/heroine/torso.svg");
  // A good sprite goes in first, so that the refused one after it has a value to leave in place.
  // The refusal shows up as a log line.
  image->SetSprite("png:ui/star.png");
  image->SetSprite("gif:nope");
  EXPECT_EQ(image->sprite, "png:ui/star.png");
  EXPECT_TRUE(engine_->GetLog().Contains("SetSprite(\"gif:nope\") ignored"));
}

// Each row breaks one thing in an otherwise loadable scene and names a part of the message that
// must come out.
TEST_F(WidgetsTest, BadWidgetDataFailsTheLoadWithTheReason) {
  // Loaded along with each row's object so that "/Manager" resolves. A button row then fails for
  // its own mistake, and only the dangling row names a target that does not exist.
  const nlohmann::json recorder = {{"name", "Manager"},
                                   {"components", {{{"type", "Recorder"}, {"label", "M"}}}}};
  // Wraps one call into a button on an object named Go. The braces around the moved call make
  // "onClick" an array with a single entry.
  const auto button = [](nlohmann::json call) {
    return nlohmann::json{{"name", "Go"},
                          {"components", {{{"type", "Button"}, {"onClick", {std::move(call)}}}}}};
  };
  struct Case {
    std::string what;
    nlohmann::json object;
    // A substring of the log line, not the whole of it, since the line also carries the scene's
    // name.
    std::string reason;
  };
  // Paths are judged by where they end up, not by how they begin: "art/../../x.svg" starts inside
  // the assets but climbs one level above them. A call without a target goes to the button's own
  // object, which is why the bare "Ping" is reported on /Go, an object without a Recorder.
  const std::vector<Case> cases = {
      {"fill method",
       {{"name", "I"}, {"components", {{{"type", "Image"}, {"fillMethod", "diagonal"}}}}},
       "wrong value type: expected \"none\", \"horizontal\", \"vertical\" or \"radial\", got "
       "\"diagonal\""},
      {"sprite prefix",
       {{"name", "I"}, {"components", {{{"type", "Image"}, {"sprite", "gif:a.gif"}}}}},
       "wrong value type: expected a sprite"},
      {"empty emoji",
       {{"name", "I"}, {"components", {{{"type", "Image"}, {"sprite", "emoji:"}}}}},
       "wrong value type: expected a sprite"},
      {"png outside assets",
       {{"name", "I"}, {"components", {{{"type", "Image"}, {"sprite", "png:../x.png"}}}}},
       "wrong value type: expected a sprite"},
      {"svg outside assets",
       {{"name", "I"}, {"components", {{{"type", "Image"}, {"sprite", "svg:art/../../x.svg"}}}}},
       "wrong value type: expected a sprite"},
      {"svg at an absolute path",
       {{"name", "I"}, {"components", {{{"type", "Image"}, {"sprite", "svg:/etc/x.svg"}}}}},
       "wrong value type: expected a sprite"},
      {"text align",
       {{"name", "T"}, {"components", {{{"type", "Text"}, {"align", "justify"}}}}},
       "got \"justify\""},
      {"audio channel",
       {{"name", "A"}, {"components", {{{"type", "AudioSource"}, {"channel", "voice"}}}}},
       "expected \"effects\" or \"music\""},
      {"unknown operation", button({{"target", "/Manager"}, {"op", "Recorder.Jump"}}),
       "unknown operation \"Recorder.Jump\" on /Manager"},
      {"operation of another type", button({{"target", "/Manager"}, {"op", "Button.Ping"}}),
       "unknown operation \"Button.Ping\" on /Manager"},
      {"operation on the holder itself", button({{"op", "Ping"}}),
       "unknown operation \"Ping\" on /Go"},
      {"text for an int", button({{"target", "/Manager"}, {"op", "PingInt"}, {"arg", "three"}}),
       "wrong value type: operation \"PingInt\" expects int, got text"},
      {"missing argument", button({{"target", "/Manager"}, {"op", "PingText"}}),
       "wrong value type: operation \"PingText\" expects text, got none"},
      {"argument to none", button({{"target", "/Manager"}, {"op", "Ping"}, {"arg", 1}}),
       "wrong value type: operation \"Ping\" expects no argument, got int"},
      {"float for an int", button({{"target", "/Manager"}, {"op", "PingInt"}, {"arg", 1.5}}),
       "expects int, got number"},
      {"dangling target", button({{"target", "/Nobody"}, {"op", "Ping"}}), "dangling reference"},
      {"stray key", button({{"target", "/Manager"}, {"op", "Ping"}, {"delay", 1}}),
       "unknown key \"delay\" in a call"},
      {"call without op", button({{"target", "/Manager"}}), "a call needs \"op\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a load that failed silently could pass on the line left by the row before.
    engine_->GetLog().Clear();
    EXPECT_FALSE(Load({recorder, c.object}));
    EXPECT_THAT(LastLogLine(), HasSubstr(c.reason));
    EXPECT_THAT(LastLogLine(), HasSubstr("test.json"));
  }
}

// A click runs the calls from the scene in their listed order, then the listeners added in code in
// the order they were added.
TEST_F(WidgetsTest, ButtonRunsSceneCallsThenCodeCallsAndKeepsTheSceneOnes) {
  // The four calls cover the ways to name a target and an operation: with the type in front, by
  // the bare name, with no target (the button's own object, hence "Self"), and by a path relative
  // to the button, where "../Panel" from /Canvas/Go means /Canvas/Panel.
  ASSERT_TRUE(Load({
      {{"name", "Manager"}, {"components", {{{"type", "Recorder"}, {"label", "M"}}}}},
      {{"name", "Canvas"},
       {"children",
        {{{"name", "Panel"}},
         {{"name", "Go"},
          {"components",
           {{{"type", "Recorder"}, {"label", "Self"}},
            {{"type", "Button"},
             {"onClick",
              {{{"target", "/Manager"}, {"op", "Recorder.PingInt"}, {"arg", 3}},
               {{"target", "/Manager"}, {"op", "PingText"}, {"arg", "hi"}},
               {{"op", "Ping"}},
               {{"target", "../Panel"}, {"op", "SetActive"}, {"arg", false}}}}}}}}}}},
  }));
  auto* button = engine_->FindPath("/Canvas/Go")->Get<Button>();
  ASSERT_NE(button, nullptr);
  button->AddListener([] { Recorder::journal.push_back("code:1"); });
  button->AddListener([] { Recorder::journal.push_back("code:2"); });
  button->Click();
  EXPECT_THAT(Recorder::journal,
              ElementsAre("M:PingInt3", "M:PingTexthi", "Self:Ping", "code:1", "code:2"));
  // SetActive acts on the object itself and leaves nothing in the journal, so its effect is
  // checked on the panel.
  EXPECT_FALSE(engine_->FindPath("/Canvas/Panel")->ActiveSelf());

  Recorder::journal.clear();
  // Drops the two code listeners. The scene's calls are not listeners in this sense and must
  // survive.
  button->RemoveAllListeners();
  button->Click();
  EXPECT_THAT(Recorder::journal, ElementsAre("M:PingInt3", "M:PingTexthi", "Self:Ping"));

  // A target destroyed later is skipped, the other calls still run.
  engine_->DestroyImmediate(*engine_->FindPath("/Manager"));
  Recorder::journal.clear();
  button->Click();
  EXPECT_THAT(Recorder::journal, ElementsAre("Self:Ping"));
}

TEST_F(WidgetsTest, CallArgumentsTakeTheOperationsKind) {
  // Arguments are converted where nothing is lost: the int 0 serves a float, and true reaches
  // PingInt as 1. The lossy direction, 1.5 for an int, is a load error in the table of bad data.
  ASSERT_TRUE(Load({
      {{"name", "Manager"}, {"components", {{{"type", "Recorder"}, {"label", "M"}}}}},
      {{"name", "Bar"}, {"components", {{{"type", "Image"}}}}},
      {{"name", "Go"},
       {"components",
        {{{"type", "Button"},
          {"onClick",
           {{{"target", "/Bar"}, {"op", "SetFill"}, {"arg", 0}},  // an int for a float
            {{"target", "/Manager"}, {"op", "PingInt"}, {"arg", true}},
            {{"target", "/Bar"}, {"op", "Image.SetSprite"}, {"arg", "circle"}}}}}}}},
  }));
  engine_->FindPath("/Go")->Get<Button>()->Click();
  const auto* image = engine_->FindPath("/Bar")->Get<Image>();
  EXPECT_EQ(image->fillAmount, 0);
  // A sprite may also be a bare word without a prefix, as "circle" is.
  EXPECT_EQ(image->Kind(), SpriteKind::Circle);
  EXPECT_THAT(Recorder::journal, ElementsAre("M:PingInt1"));
}

// Boxes are centred on the object's position. The girl's area has no size of its own and takes the
// object's 100, so she spans -50 to 50, while the door's area sets a width of 50 and spans 275 to
// 325.
TEST_F(WidgetsTest, TriggerAreasReportEnterAndExitBothWays) {
  ViewObject* girl = engine_->CreateObject("Girl");
  girl->SetTag("Player");
  girl->size = {100, 100};
  girl->Add<TriggerArea2D>();
  auto* girlLog = girl->Add<TriggerLog>();
  ViewObject* door = engine_->CreateObject("Door");
  door->SetTag("Door");
  door->localPosition = {300, 0};
  auto* doorArea = door->Add<TriggerArea2D>();
  doorArea->size = {50, 400};
  auto* doorLog = door->Add<TriggerLog>();
  // Messages are read only after a frame of one fixed step, in which the overlaps are worked out
  // anew.
  const auto step = [&] { engine_->Frame(Time::kFixedStep); };

  step();
  EXPECT_THAT(girlLog->seen, IsEmpty());
  girl->localPosition = {230, 0};  // edges 280 and 275: overlapping
  step();
  step();  // still overlapping: no second enter
  EXPECT_THAT(girlLog->seen, ElementsAre("enter:Door"));
  EXPECT_THAT(doorLog->seen, ElementsAre("enter:Player"));

  girl->localPosition = {225, 0};  // edges touch (275): no longer overlapping
  step();
  EXPECT_THAT(girlLog->seen, ElementsAre("enter:Door", "exit:Door"));
  EXPECT_THAT(doorLog->seen, ElementsAre("enter:Player", "exit:Player"));

  // World scale counts: a parent scaled 2x doubles the girl's box.
  ViewObject* holder = engine_->CreateObject("Holder");
  holder->localScale = {2, 2};
  // Keeping the world position matters here: she stays at 225 while her half width grows from 50
  // to 100, so her right edge moves from 275 to 325 and into the door. At a local 225 under the
  // doubled parent she would stand at 450, past the door.
  girl->SetParent(holder, /*keepWorld=*/true);
  step();
  EXPECT_EQ(girlLog->seen.back(), "enter:Door");

  // Deactivating one side is an exit; destroying one side drops the pair quietly.
  door->SetActive(false);
  step();
  EXPECT_EQ(girlLog->seen.back(), "exit:Door");
  // The side that was switched off is told as well, although it is inactive by then.
  EXPECT_EQ(doorLog->seen.back(), "exit:Player");
  door->SetActive(true);
  // The exit ended the pair, so coming back in the same place counts as a new enter.
  step();
  EXPECT_EQ(girlLog->seen.back(), "enter:Door");
  // The door's log dies with the door, so from here on only the girl's log may be read.
  const auto before = girlLog->seen.size();
  engine_->DestroyImmediate(*door);
  step();
  EXPECT_EQ(girlLog->seen.size(), before);
  // The pair itself must be forgotten, not just its message held back.
  EXPECT_EQ(engine_->Triggers().OverlapCount(), 0u);
}

TEST_F(WidgetsTest, AudioSourcePlaysOnItsChannel) {
  // The music starts during the load because of playOnAwake. The second source names no channel
  // and lands on Effects.
  ASSERT_TRUE(Load({
      {{"name", "Music"},
       {"components",
        {{{"type", "AudioSource"},
          {"channel", "music"},
          {"clip", "theme"},
          {"volume", 0.5},
          {"loop", true},
          {"playOnAwake", true}}}}},
      {{"name", "Sfx"}, {"components", {{{"type", "AudioSource"}, {"clip", "pop"}}}}},
  }));
  EXPECT_TRUE(audio_.IsPlaying(AudioChannel::Music));
  // The volume in a source's data becomes the volume of its channel.
  EXPECT_EQ(audio_.Volume(AudioChannel::Music), 0.5f);
  EXPECT_FALSE(audio_.IsPlaying(AudioChannel::Effects));

  auto* sfx = engine_->FindPath("/Sfx")->Get<AudioSource>();
  sfx->PlayOneShot("coin", 0.25f);
  EXPECT_TRUE(engine_->CallOperation(*engine_->FindPath("/Sfx"), "Play"));
  EXPECT_FALSE(sfx->IsPlaying());  // a clip without loop ends at once here
  // The list starts with "coin", so the effects source played nothing on load. "pop" is its own
  // clip, started by the Play operation.
  EXPECT_THAT(audio_.Played(AudioChannel::Effects), ElementsAre("coin", "pop"));
  // A one-shot carries its own volume, which is found in the recorded call and not in the
  // channel's volume.
  const auto oneShot = std::find_if(audio_.calls.begin(), audio_.calls.end(),
                                    [](const auto& r) { return r.what == "PlayOneShot"; });
  // Stops the test before the end iterator could be dereferenced below.
  ASSERT_NE(oneShot, audio_.calls.end());
  EXPECT_EQ(oneShot->volume, 0.25f);
  EXPECT_THAT(audio_.Played(AudioChannel::Music), ElementsAre("theme"));

  auto* music = engine_->FindPath("/Music")->Get<AudioSource>();
  music->SetVolume(0.2f);
  EXPECT_FLOAT_EQ(music->Volume(), 0.2f);
  // Switching a looping source off stops its channel.
  engine_->FindPath("/Music")->SetActive(false);
  EXPECT_FALSE(audio_.IsPlaying(AudioChannel::Music));
}

// A counter passes through the numbers between two values; the text holds
// the new value all along, and what is not a whole number shows at once.
TEST_F(WidgetsTest, CountingTextCountsToANewWholeNumber) {
  ASSERT_TRUE(Load(
      {{{"name", "Gold"},
        {"components",
         {{{"type", "Text"}, {"text", "240"}}, {{"type", "CountingText"}, {"seconds", 0.5}}}}}}));
  Text* text = engine_->FindPath("/Gold")->Get<Text>();
  // At 0.05 seconds a frame, the half second set in the scene takes ten frames.
  const auto frame = [&] { engine_->Frame(0.05); };
  frame();
  EXPECT_EQ(text->Shown(), "240");  // the first value is no change

  text->SetText("290");
  std::vector<int> shown;
  // Two frames more than the count needs, so the last number must be the final one.
  for (int i = 0; i < 12; ++i) {
    frame();
    shown.push_back(std::stoi(text->Shown()));
    // Other code reading the text sees the target at once; only Shown() lags behind.
    EXPECT_EQ(text->text, "290");
  }
  EXPECT_GT(shown.front(), 240);
  EXPECT_LT(shown.front(), 290);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_EQ(shown.back(), 290);
  // Quick at first, slow at the end.
  EXPECT_GT(shown[1] - shown[0], shown[8] - shown[7]);

  // A new value while counting goes on from the number on screen, down too.
  text->SetText("1000");
  frame();
  frame();
  // Two frames into the climb from 290 to 1000, so the count is cut off while still under way.
  const int midway = std::stoi(text->Shown());
  text->SetText("0");
  frame();
  EXPECT_LT(std::stoi(text->Shown()), midway);
  EXPECT_GT(std::stoi(text->Shown()), 0);

  struct Case {
    const char* text;
    const char* shown;
  };
  // The order of the rows matters. Each whole number follows something that is not one, so there
  // is nothing to count from and it shows at once: "12" after "1.2K", "-5" after the empty text.
  // The last row leaves -5 as the start for the count to 95.
  for (const Case& c : {Case{"1.2K", "1.2K"}, Case{"12", "12"}, Case{"", ""}, Case{"-5", "-5"}}) {
    text->SetText(c.text);
    frame();
    EXPECT_EQ(text->Shown(), c.shown) << c.text;
  }
  text->SetText("95");
  frame();
  EXPECT_NE(text->Shown(), "95");  // -5 to 95 counts
  engine_->FindPath("/Gold")->SetActive(false);
  // Checked without another frame: the switch-off itself must finish the count.
  EXPECT_EQ(text->Shown(), "95");  // a hidden counter shows its value
  engine_->FindPath("/Gold")->SetActive(true);
  // Set before the first frame after the return, so 7 is taken as a first value and not as a
  // change from 95.
  text->SetText("7");
  frame();
  EXPECT_EQ(text->Shown(), "7");  // shown again: its first value is as it is
}

// Accepts an optional minus and digits, with no spaces, separators or suffixes. Ten nines pass and
// need 64 bits; eleven are refused although they would fit.
TEST(CountingTextParse, OnlyPlainWholeNumbersCount) {
  struct Case {
    const char* text;
    bool whole;
    std::int64_t value;
  };
  const Case cases[] = {{"0", true, 0},
                        {"240", true, 240},
                        {"-50", true, -50},
                        {"", false, 0},
                        {"-", false, 0},
                        {"1.5", false, 0},
                        {"1,000", false, 0},
                        {"12K", false, 0},
                        {" 12", false, 0},
                        {"99999999999", false, 0},
                        {"9999999999", true, 9999999999}};
  for (const Case& c : cases) {
    // No row expects -1, so a parse that reports success without writing the value is caught.
    std::int64_t value = -1;
    EXPECT_EQ(CountingText::ParseWhole(c.text, value), c.whole) << c.text;
    if (c.whole) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace fenomen
