/*
 * Feeds pointer, text and key events to the engine's Input and checks which button or field
 * receives them. Events wait in a queue until Frame delivers them in order, while ClickObject,
 * TypeInto, PressBack and PressEnter act at once under the same rules. Most tests place objects
 * with MakeButton or MakeField and then compare click counters, field text or the outcome of a
 * call. The later tests cover character counting in UTF-8, how long keys and holds last, and the
 * drawn feedback of a press.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/core/BackButton.h"
#include "platform/core/Button.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputField.h"
#include "platform/core/PressFeedback.h"
#include "platform/core/Utf8.h"
#include "support/Recorder.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using test::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sixty of these make one second, which the test of the held pointer relies on.
constexpr double kFrame = 1.0 / 60.0;

class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    RegisterCoreTypes(registry_);
    Recorder::Register(registry_);
    engine_ = std::make_unique<Engine>(registry_, EngineConfig{dir_.Path(), dir_.Path(), 1, false});
    engine_->GetLog().SetEchoLevel(LogLevel::Error);
    Recorder::journal.clear();
    // Lifecycle notes are off, so the journal holds just the operations that a field calls. The
    // switch is static, and the destructor turns it back on for other tests.
    Recorder::noteLifecycle = false;
  }
  ~InputTest() override { Recorder::noteLifecycle = true; }

  // A 200 x 100 button at `pos` that counts its clicks.
  Button* MakeButton(ViewObject* parent, const std::string& name, Vec2 pos, int* clicks) {
    // Without a parent the button becomes a root of its own, and later roots are drawn over
    // earlier ones.
    ViewObject* o = parent != nullptr ? parent->CreateChild(name) : engine_->CreateObject(name);
    o->localPosition = pos;
    o->size = {200, 100};
    auto* button = o->Add<Button>();
    // The listener keeps the pointer, so the counter has to live as long as the button can be
    // clicked.
    button->AddListener([clicks] { ++*clicks; });
    return button;
  }
  // A limit of 0 means no limit.
  InputField* MakeField(const std::string& name, Vec2 pos, int limit = 0) {
    ViewObject* o = engine_->CreateObject(name);
    o->localPosition = pos;
    o->size = {600, 120};
    auto* field = o->Add<InputField>();
    field->characterLimit = limit;
    return field;
  }
  // Press and release are both delivered by one frame. The checks around it make sure that the
  // events waited for the frame and that none was left over.
  void Tap(Vec2 down, Vec2 up) {
    engine_->GetInput().PointerDown(down);
    engine_->GetInput().PointerUp(up);
    EXPECT_TRUE(engine_->GetInput().HasQueued());
    engine_->Frame(kFrame);
    EXPECT_FALSE(engine_->GetInput().HasQueued());
  }

  test::TempDir dir_;
  Registry registry_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(InputTest, ClicksReachOnlyActiveEnabledInteractableButtons) {
  struct Case {
    const char* what;
    bool parentActive;
    bool active;
    bool enabled;
    bool interactable;
    ClickOutcome outcome;
  };
  // The last row fixes which reason wins: a button that is both disabled and greyed reports
  // Disabled.
  const Case cases[] = {
      {"ready", true, true, true, true, ClickOutcome::Clicked},
      {"inactive", true, false, true, true, ClickOutcome::Inactive},
      {"parent inactive", false, true, true, true, ClickOutcome::Inactive},
      {"disabled", true, true, false, true, ClickOutcome::Disabled},
      {"greyed", true, true, true, false, ClickOutcome::NotInteractable},
      {"disabled and greyed", true, true, false, false, ClickOutcome::Disabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewObject* parent = engine_->CreateObject("Parent");
    int clicks = 0;
    Button* button = MakeButton(parent, "Button", {0, 0}, &clicks);
    button->SetEnabled(c.enabled);
    button->interactable = c.interactable;
    button->GetObject().SetActive(c.active);
    // Activity is inherited, so a button that is itself active must still refuse clicks under an
    // inactive parent.
    parent->SetActive(c.parentActive);
    const bool expectClick = c.outcome == ClickOutcome::Clicked;

    // A real tap through the frame's queue.
    Tap({10, 10}, {10, 10});
    EXPECT_EQ(clicks, expectClick ? 1 : 0);
    // A test click by object goes through the same rules.
    const ClickResult result = engine_->GetInput().ClickObject(button->GetObject());
    // Comparing names instead of enum values makes a failure readable.
    EXPECT_EQ(ClickOutcomeName(result.outcome), ClickOutcomeName(c.outcome));
    EXPECT_EQ(clicks, expectClick ? 2 : 0);
    // Removed at once rather than at the end of a frame, so this button can't lie over the one of
    // the next case.
    engine_->DestroyImmediate(*parent);
  }

  ViewObject* bare = engine_->CreateObject("Bare");
  EXPECT_EQ(engine_->GetInput().ClickObject(*bare).outcome, ClickOutcome::NoButton);
  int clicks = 0;
  Button* flat = MakeButton(nullptr, "Flat", {0, 0}, &clicks);
  // With no height there is nothing to hit, not even at its own centre, where a test click lands.
  flat->GetObject().size = {200, 0};
  EXPECT_EQ(engine_->GetInput().ClickObject(flat->GetObject()).outcome, ClickOutcome::Missed);
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputTest, TheTopmostTargetTakesThePress) {
  int lowerClicks = 0;
  int upperClicks = 0;
  Button* lower = MakeButton(nullptr, "Lower", {0, 0}, &lowerClicks);
  // Positions are centres: Lower covers x from -100 to 100 and Upper from 50 to 250, so they share
  // 50 to 100. A tap at 80 hits both, one at -80 only Lower.
  Button* upper = MakeButton(nullptr, "Upper", {150, 0}, &upperClicks);  // later = drawn on top

  Tap({80, 0}, {80, 0});  // inside both
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 0);
  Tap({-80, 0}, {-80, 0});  // only the lower one
  EXPECT_EQ(lowerClicks, 1);

  // The lower one's centre is outside the upper one: a test click lands.
  EXPECT_TRUE(engine_->GetInput().ClickObject(lower->GetObject()).Clicked());
  // Moved over it, the upper one blocks, greyed or not, and nothing is clicked.
  upper->GetObject().localPosition = {0, 0};
  // Greyed buttons still take part in hit testing. Otherwise a tap on one would fall through to
  // whatever lies behind it.
  upper->interactable = false;
  const ClickResult blocked = engine_->GetInput().ClickObject(lower->GetObject());
  EXPECT_EQ(blocked.outcome, ClickOutcome::Blocked);
  EXPECT_EQ(blocked.blocker.Get(), &upper->GetObject());
  Tap({0, 0}, {0, 0});
  // Still the 2 from before: the tap at -80 and the test click. The covered attempts added
  // nothing.
  EXPECT_EQ(lowerClicks, 2);
  EXPECT_EQ(upperClicks, 1);

  // An inactive button blocks nothing.
  upper->GetObject().SetActive(false);
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(lowerClicks, 3);

  // Objects kept across scene loads sit below the scene's.
  int keptClicks = 0;
  // Made last, it would lie on top as an ordinary scene object. Being persistent is what puts it
  // below.
  Button* kept = MakeButton(nullptr, "Kept", {0, 0}, &keptClicks);
  engine_->MakePersistent(kept->GetObject());
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(lowerClicks, 4);
  EXPECT_EQ(keptClicks, 0);

  // Unless they sit on a higher layer, as an overlay does.
  kept->GetObject().layer = 1;
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(lowerClicks, 4);
  EXPECT_EQ(keptClicks, 1);
}

TEST_F(InputTest, AClickNeedsPressAndReleaseOnTheSameTarget) {
  int aClicks = 0;
  int bClicks = 0;
  MakeButton(nullptr, "A", {-300, 0}, &aClicks);
  ViewObject* holder = engine_->CreateObject("Holder");
  holder->localPosition = {300, 0};
  // The scale applies to the child's box as well, so B covers x from 100 to 500 and y from -100 to
  // 100.
  holder->localScale = {2, 2};
  MakeButton(holder, "B", {0, 0}, &bClicks);

  Tap({-300, 0}, {300, 0});  // press on A, release on B
  Tap({300, 0}, {-300, 0});
  EXPECT_EQ(aClicks, 0);
  EXPECT_EQ(bClicks, 0);
  // A covers x from -400 to -200 and y from -50 to 50. Both ends of the slide are inside, and the
  // distance between them doesn't matter.
  Tap({-390, 40}, {-210, -40});  // slides, but stays on A
  EXPECT_EQ(aClicks, 1);
  Tap({300, 0}, {0, 0});  // release on nothing
  EXPECT_EQ(bClicks, 0);
  // B's box is 200 x 100 scaled by 2 around (300, 0).
  Tap({490, 90}, {490, 90});
  EXPECT_EQ(bClicks, 1);
  // B's right edge is at 500, so 490 was inside and 510 is not.
  Tap({510, 0}, {510, 0});
  EXPECT_EQ(bClicks, 1);
}

TEST_F(InputTest, TextGoesToTheFocusedFieldAndEnterSubmits) {
  ViewObject* manager = engine_->CreateObject("Manager");
  manager->Add<Recorder>()->label = "M";
  InputField* name = MakeField("Name", {0, 200});
  InputField* city = MakeField("City", {0, -200});
  // Two ways to listen are used side by side: calls by operation name, as scene data has them, and
  // a plain function that receives the final text.
  name->onEndEdit.push_back(Call{Ref<ViewObject>(manager), "PingText", std::string("end")});
  name->onSubmit.push_back(Call{Ref<ViewObject>(manager), "PingText", std::string("submit")});
  std::vector<std::string> ended;
  name->AddEndEditListener([&](const std::string& text) { ended.push_back(text); });
  Input& input = engine_->GetInput();

  // These two are queued ahead of the tap, so they arrive while nothing has the focus and are
  // dropped, although the same frame then focuses the field.
  input.TextEntered("lost");  // nothing focused yet
  input.KeyEnter();
  Tap({0, 200}, {0, 200});
  EXPECT_TRUE(name->focused);
  EXPECT_THAT(Recorder::journal, IsEmpty());
  input.TextEntered("Ayşe");
  input.TextEntered("x");
  input.KeyBackspace();
  engine_->Frame(kFrame);
  EXPECT_EQ(name->text, "Ayşe");

  Tap({0, -200}, {0, -200});  // focus moves: the edit ends, nothing is submitted
  EXPECT_FALSE(name->focused);
  EXPECT_TRUE(city->focused);
  EXPECT_THAT(Recorder::journal, ElementsAre("M:PingTextend"));
  input.TextEntered("İzmir");
  // "İzmir" was queued before this press and still lands in City. The "!" comes after the focus is
  // gone and is lost.
  Tap({0, 800}, {0, 800});  // a press on nothing takes the focus away
  input.TextEntered("!");
  engine_->Frame(kFrame);
  EXPECT_EQ(city->text, "İzmir");
  EXPECT_EQ(input.Focused(), nullptr);

  // Typing straight into a field focuses it first and appends to what is there: "Ayşe" becomes
  // "Ayşe K.".
  EXPECT_TRUE(input.TypeInto(*name, " K."));
  Recorder::journal.clear();
  input.KeyEnter();
  engine_->Frame(kFrame);
  EXPECT_EQ(name->text, "Ayşe K.");
  EXPECT_FALSE(name->focused);
  // Enter ends the edit before it submits, so a handler for the end of editing has run by the time
  // the submit call arrives.
  EXPECT_THAT(Recorder::journal, ElementsAre("M:PingTextend", "M:PingTextsubmit"));
  // The text is handed over once for each edit: when the focus moved to City, and again at Enter.
  EXPECT_THAT(ended, ElementsAre("Ayşe", "Ayşe K."));
  EXPECT_FALSE(input.PressEnter()) << "the focus went with the first Enter";

  // An inactive field takes no typing, and hiding a focused one drops the
  // focus without ending anything.
  Recorder::journal.clear();
  EXPECT_TRUE(input.TypeInto(*name, "?"));
  name->GetObject().SetActive(false);
  EXPECT_FALSE(name->focused);
  EXPECT_FALSE(input.TypeInto(*name, "!"));
  EXPECT_EQ(name->text, "Ayşe K.?");
  EXPECT_THAT(Recorder::journal, IsEmpty());
  EXPECT_EQ(engine_->GetInput().ClickObject(name->GetObject()).outcome, ClickOutcome::Inactive);
  // Clicking a field gives it the focus, and the outcome says so instead of Clicked.
  EXPECT_EQ(engine_->GetInput().ClickObject(city->GetObject()).outcome, ClickOutcome::Focused);
  EXPECT_TRUE(city->focused);
}

// Panels with a close button mark it as the back target; the back key taps
// the one in front.
TEST_F(InputTest, BackTapsTheTopmostBackTargetThroughTheDispatch) {
  Input& input = engine_->GetInput();
  // With no back target on screen the key isn't an error; it is flagged as untaken so that the
  // front end can act on it.
  input.KeyBack();
  engine_->Frame(kFrame);
  EXPECT_TRUE(input.BackWentUntaken()) << "a plain screen leaves it to the front end";
  EXPECT_EQ(input.PressBack().outcome, ClickOutcome::NotFound);
  engine_->Frame(kFrame);
  EXPECT_FALSE(input.BackWentUntaken()) << "for one frame only";

  int lowerClicks = 0;
  int upperClicks = 0;
  int plainClicks = 0;
  Button* lower = MakeButton(nullptr, "LowerClose", {-300, 0}, &lowerClicks);
  Button* upper = MakeButton(nullptr, "UpperClose", {300, 0}, &upperClicks);
  MakeButton(nullptr, "Plain", {0, -400}, &plainClicks);  // drawn on top, not a back target
  // The marker alone makes a button a back target. Plain is drawn later, but back must pass over
  // it.
  lower->GetObject().Add<BackButton>();
  auto* upperBack = upper->GetObject().Add<BackButton>();

  input.KeyBack();
  engine_->Frame(kFrame);
  EXPECT_FALSE(input.BackWentUntaken());
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 0);
  EXPECT_EQ(plainClicks, 0);

  struct Case {
    const char* what;
    std::function<void()> change;
    ClickOutcome outcome;
    int lowerClicks;
    int upperClicks;
  };
  ViewObject* cover = nullptr;
  // The rows build on each other: each change starts from the state the row before left, and the
  // counters are running totals. They begin at lower 0 and upper 1 because of the key press above.
  const Case cases[] = {
      {"greyed: it swallows the press", [&] { upper->interactable = false; },
       ClickOutcome::NotInteractable, 0, 1},
      {"covered by a tap target: nothing is tapped",
       [&] {
         upper->interactable = true;
         int unused = 0;
         cover = &MakeButton(nullptr, "Cover", {300, 0}, &unused)->GetObject();
         // Centred on Upper and twice its width and height, the cover hides it completely. Back
         // goes through the same hit test as a tap, so it is blocked too.
         cover->size = {400, 200};
       },
       ClickOutcome::Blocked, 0, 1},
      {"its marker disabled: the next one down takes it",
       [&] {
         engine_->DestroyImmediate(*cover);
         upperBack->SetEnabled(false);
       },
       ClickOutcome::Clicked, 1, 1},
      {"marked again but hidden: the next one down",
       [&] {
         upperBack->SetEnabled(true);
         upper->GetObject().SetActive(false);
       },
       ClickOutcome::Clicked, 2, 1},
      {"shown again, the lower one brought in front: the lower one",
       [&] {
         upper->GetObject().SetActive(true);
         // Among roots the last one is in front, so this changes which target back finds without
         // moving anything on screen.
         lower->GetObject().SetAsLastSibling();
       },
       ClickOutcome::Clicked, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(ClickOutcomeName(input.PressBack().outcome), ClickOutcomeName(c.outcome));
    EXPECT_EQ(lowerClicks, c.lowerClicks);
    EXPECT_EQ(upperClicks, c.upperClicks);
  }
  EXPECT_EQ(plainClicks, 0);

  // A marker without a button takes the press, does nothing and says why.
  ViewObject* bare = engine_->CreateObject("BareBack");
  bare->size = {100, 100};
  bare->Add<BackButton>();
  EXPECT_EQ(input.PressBack().outcome, ClickOutcome::NoButton);
  EXPECT_TRUE(engine_->GetLog().Contains("BareBack has a BackButton but no Button"));
  // The press wasn't handed on to the next target down, so the count stays at 3.
  EXPECT_EQ(lowerClicks, 3);
}

TEST_F(InputTest, CharacterLimitCountsCharactersAsAPlayerSeesThem) {
  struct Case {
    const char* what;
    int limit;
    std::vector<std::string> typed;
    std::string expected;
  };
  // What counts is characters as seen, not bytes or code points: the family is seven code points
  // yet takes one place, so with a limit of 2 the "x" fits and the "y" doesn't. Joining is worked
  // out against the text already there, so pieces typed one by one count as they would together.
  // Of malformed input just the bad bytes go: in "a\xC3(b" the stray lead byte is dropped and
  // "a(b" stays.
  const std::vector<Case> cases = {
      {"two-byte letters and an emoji past the limit", 5, {"çğüşö😀"}, "çğüşö"},
      {"the emoji fits whole", 6, {"çğüşö😀x"}, "çğüşö😀"},
      {"piece by piece", 3, {"a", "😀", "é", "b"}, "a😀é"},
      {"a joined family emoji is one",
       2,
       {"👨‍👩‍👧‍👦xy"},
       "👨‍👩‍👧‍👦x"},
      {"never cut in two", 1, {"x👨‍👩‍👧‍👦"}, "x"},
      {"typed one code point at a time, it still joins", 1, {"👨", "\u200d", "👩"}, "👨\u200d👩"},
      {"an accent and a skin tone join their character",
       2,
       {"e\u0301👋🏽a"},
       "e\u0301👋🏽"},
      {"two flags are two", 1, {"🇹🇷🇩🇪"}, "🇹🇷"},
      {"no limit", 0, {"çğüşö😀"}, "çğüşö😀"},
      {"malformed bytes dropped",
       0,
       {"a\xC3(b", "\xF0\x9F\x98", "\xC0\xAF", "\xED\xA0\x80", "c"},
       "a(bc"},
      {"controls dropped", 0, {"a\nb\tc\x7F"}, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputField* field = MakeField("Field", {0, 0}, c.limit);
    for (const auto& piece : c.typed)
      EXPECT_TRUE(engine_->GetInput().TypeInto(*field, piece));
    EXPECT_EQ(field->text, c.expected);
    EXPECT_TRUE(utf8::IsValid(field->text));
    // Clears the way for the next field, which has the same name and place.
    engine_->DestroyImmediate(field->GetObject());
  }
}

TEST_F(InputTest, BackspaceRemovesWholeCharacters) {
  InputField* field = MakeField("Field", {0, 0});
  // The euro sign is three bytes and the family seven code points, yet each has to go in a single
  // step.
  engine_->GetInput().TypeInto(*field, "a€👨‍👩‍👧‍👦");
  engine_->GetInput().KeyBackspace();
  engine_->Frame(kFrame);
  EXPECT_EQ(field->text, "a€");
  EXPECT_TRUE(field->Backspace());
  EXPECT_EQ(field->text, "a");
  EXPECT_TRUE(field->Backspace());
  // False tells that there was nothing left to remove.
  EXPECT_FALSE(field->Backspace());
  EXPECT_EQ(field->text, "");

  // Text set from code or data is cleaned and cut the same way.
  field->characterLimit = 2;
  // The bad byte is dropped before the limit is applied: "ğüş" remains, and a limit of 2 cuts it
  // to "ğü".
  field->SetText("ğ\xFFüş");
  EXPECT_EQ(field->text, "ğü");
}

TEST_F(InputTest, KeysLastOneFrameAndAHeldPointerCountsRealTime) {
  Input& input = engine_->GetInput();
  input.KeyDown("F1");
  EXPECT_FALSE(input.WasKeyPressed("F1")) << "delivered with the frame";
  engine_->Frame(kFrame);
  EXPECT_TRUE(input.WasKeyPressed("F1"));
  EXPECT_FALSE(input.WasKeyPressed("F2"));
  engine_->Frame(kFrame);
  EXPECT_FALSE(input.WasKeyPressed("F1"));

  // At scale 0 the game's time stands still, so a hold measured in game time would stay at zero.
  engine_->SetTimeScale(0);  // a held press is real time, frozen game or not
  input.PointerDown({-500, 900});
  // This frame delivers the press and the count starts from it, so the sixty frames that follow
  // add up to one second.
  engine_->Frame(kFrame);
  for (int i = 0; i < 60; ++i)
    engine_->Frame(kFrame);
  EXPECT_TRUE(input.IsPointerDown());
  EXPECT_NEAR(input.PointerHeldSeconds(), 1.0, 1e-6);
  EXPECT_EQ(input.PointerPosition(), (Vec2{-500, 900}));
  input.PointerUp({-500, 900});
  engine_->Frame(kFrame);
  EXPECT_FALSE(input.IsPointerDown());
  EXPECT_EQ(input.PointerHeldSeconds(), 0);
}

// A finger on a button draws it pressed in; lifted, it springs back past its
// size and settles. Only the drawing moves: its transform and tap box stay,
// so a tap near its edge still lands, and the game hears of the click.
TEST_F(InputTest, APressDrawsTheButtonInAndItSpringsBackOnRelease) {
  int clicks = 0;
  Button* button = MakeButton(nullptr, "Card", {0, 0}, &clicks);
  ViewObject& card = button->GetObject();
  int heard = 0;
  // Called with the clicked object, and only for taps that have an effect: a greyed button leaves
  // the count alone.
  engine_->GetInput().SetClickListener([&](ViewObject& o) {
    EXPECT_EQ(&o, &card);
    ++heard;
  });
  const Vec2 nearTheEdge{97, 48};  // inside 200 x 100, outside it pressed in
  engine_->GetInput().PointerDown(nearTheEdge);
  engine_->Frame(kFrame);
  EXPECT_FLOAT_EQ(card.drawScale, PressFeedback::kPressedScale);
  EXPECT_EQ(card.localScale, (Vec2{1, 1}));
  // Hit testing goes by the full box and not by the shrunken drawing. Otherwise the release at
  // this spot would miss and the click would be lost.
  EXPECT_EQ(engine_->GetInput().HitTest(nearTheEdge), &card);
  // Half a second is longer than the whole spring back takes below, so staying at the pressed
  // scale means the finger holds it there.
  engine_->Frame(0.5);  // held: it stays in
  EXPECT_FLOAT_EQ(card.drawScale, PressFeedback::kPressedScale);
  engine_->GetInput().PointerUp(nearTheEdge);
  engine_->Frame(kFrame);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(heard, 1);
  // The overshoot lasts only some frames, so the largest scale is tracked over twenty frames, a
  // third of a second, by which time the button has settled at 1.
  float most = 0;
  for (int i = 0; i < 20; ++i) {
    engine_->Frame(kFrame);
    most = std::max(most, card.drawScale);
  }
  EXPECT_GT(most, 1.0f) << "a spring goes a little past";
  EXPECT_FLOAT_EQ(card.drawScale, 1.0f);
  EXPECT_FALSE(engine_->GetInput().FeedbackBusy());

  // A greyed button swallows the tap without moving, and nobody hears of it.
  button->interactable = false;
  engine_->GetInput().PointerDown({0, 0});
  engine_->Frame(kFrame);
  EXPECT_FLOAT_EQ(card.drawScale, 1.0f);
  engine_->GetInput().PointerUp({0, 0});
  engine_->Frame(kFrame);
  EXPECT_EQ(heard, 1);

  // A tap made at once (a test's, a replay's) still bounces.
  button->interactable = true;
  // No pointer was held here, so the button has to be drawn pressed in by the click itself and is
  // still below full size one frame later.
  ASSERT_TRUE(engine_->GetInput().ClickObject(card).Clicked());
  EXPECT_EQ(heard, 2);
  engine_->Frame(kFrame);
  EXPECT_LT(card.drawScale, 1.0f);
}

}  // namespace
}  // namespace fenomen
