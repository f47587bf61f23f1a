/*
 * Plays the game with random input drawn from one seed and stops at the first thing that breaks.
 * Run launches the game and then repeats Act, which picks one kind of input, lets frames pass and
 * notes what was done; WatchProgress and Check judge the result. A quit ends the driver and a
 * relaunch builds a new one on the same data directory, while the clock, the played time and the
 * report carry on in the Monkey. Each random choice comes from random_, so adding, dropping or
 * moving a draw changes the whole run for a given seed.
 */
#include "support/Monkey.h"

#include <fmt/format.h>
#include <algorithm>

#include <array>
#include <cmath>
#include <map>
#include <string_view>
#include <variant>
#include <vector>

#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "level/CustomUI.h"
#include "level/FenomenManager.h"
#include "platform/core/Button.h"
#include "platform/core/FixedClock.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Input.h"
#include "platform/core/InputField.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Utf8.h"
#include "platform/core/ViewObject.h"
#include "support/GameInvariants.h"

namespace fenomen::test {

namespace {

constexpr double kFrameSeconds = 0.1;  // autoplay's coarse frames; fixed steps stay 0.02 s
// How many noted lines a failure report can show from before the failure.
constexpr std::size_t kRecentActions = 40;

// FNV-1a, so a trace is the same on every machine.
std::uint64_t Mix(std::uint64_t hash, std::string_view bytes) {
  for (const char c : bytes) {
    // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed, and
    // the hash would differ between machines.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}
constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ull;

// An entry drawn uniformly from a non-empty list.
template <typename List>
const auto& Pick(Random& random, const List& list) {
  return list[static_cast<std::size_t>(random.Index(static_cast<int>(list.size())))];
}

// Encodes one code point in one to four bytes. For U+00E9, 0xE9 >> 6 is 3 and gives 0xC3, and the
// low six bits, 0x29, give 0xA9.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// What a keyboard, an input method or a broken one might deliver: letters of
// many scripts, combining marks, emoji with joiners and skin tones, controls
// and now and then bytes that are no UTF-8 at all.
std::string RandomText(Random& random) {
  struct Pool {
    std::uint32_t from;
    std::uint32_t to;  // inclusive
  };
  static constexpr std::array<Pool, 10> kPools = {{
      {0x20, 0x7E},        // ASCII
      {0x20, 0x7E},        // ASCII again: most handles are plain
      {0xA0, 0x24F},       // Latin-1 and Latin Extended
      {0x370, 0x4FF},      // Greek and Cyrillic
      {0x590, 0x6FF},      // Hebrew and Arabic
      {0x4E00, 0x9FFF},    // CJK
      {0x300, 0x36F},      // combining marks
      {0x1F300, 0x1FAFF},  // emoji
      {0x1F3FB, 0x1F3FF},  // skin tones
      {0x0, 0x1F},         // controls
  }};
  static constexpr std::array<std::uint32_t, 5> kJoiners = {0x200D, 0xFE0F, 0x200B, 0x202E, 0x7F};
  static constexpr std::array<std::string_view, 6> kBroken = {
      "\xC3", "\xFF", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80", "\x80"};
  std::string out;
  const int count = random.Range(1, 13);
  for (int i = 0; i < count; ++i) {
    // Twelve equally likely cases: 0 to 9 choose a pool, 10 a joiner and 11 a broken sequence.
    // ASCII is listed twice and so gets two of the twelve.
    const int pick = random.Index(static_cast<int>(kPools.size()) + 2);
    if (pick < static_cast<int>(kPools.size())) {
      const Pool& pool = kPools[static_cast<std::size_t>(pick)];
      // The + 1 makes the upper end reachable: 0x20 to 0x7E are 95 code points, so the offset runs
      // from 0 to 94.
      AppendUtf8(out, pool.from + static_cast<std::uint32_t>(
                                      random.Index(static_cast<int>(pool.to - pool.from + 1))));
    } else if (pick == static_cast<int>(kPools.size())) {
      AppendUtf8(out, Pick(random, kJoiners));
    } else {
      out += Pick(random, kBroken);
    }
  }
  return out;
}

// Readable in a failure report: well-formed printable text as it is, every
// other byte as \xNN.
std::string Shown(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = utf8::SequenceLength(bytes, i);
    const auto b = static_cast<unsigned char>(bytes[i]);
    // A length of 0 means no well-formed sequence starts here. Only one byte is then escaped, so
    // the text after a stray byte is still shown as it is.
    if (n == 0 || (n == 1 && (b < 0x20 || b == 0x7F))) {
      out += fmt::format("\\x{:02X}", b);
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

// The canvas has its origin in the middle and is 1080 by 1920, the same bounds TapTargets uses.
Vec2 RandomPoint(Random& random) {
  return {random.Range(-540.0f, 540.0f), random.Range(-960.0f, 960.0f)};
}

// The tap targets a player can see and reach: on the canvas (a wide screen
// such as the house's strip keeps most of its targets out of sight), not
// under a panel, and doing something (a pop-up's dim only catches taps).
std::vector<ViewObject*> TapTargets(Engine& engine) {
  std::vector<ViewObject*> targets;
  const Input& input = engine.GetInput();
  engine.VisitDrawOrder([&](ViewObject& o) {
    const Vec2 at = o.WorldPosition();
    const bool onCanvas = std::abs(at.x) <= 540 && std::abs(at.y) <= 960;
    // The object must itself be what a tap at its position hits; one covered there by something
    // else is passed over.
    if (!onCanvas || input.HitTest(at) != &o) return true;
    const Button* button = o.Get<Button>();
    const bool acts =
        button != nullptr && (!button->onClick.empty() || button->ListenerCount() > 0);
    if (acts || o.Get<InputField>() != nullptr) targets.push_back(&o);
    return true;
  });
  return targets;
}

}  // namespace

// random_ takes its seed from options_, so options_ has to be declared before it in the class. The
// starting time comes from the fixed clock, so a run does not depend on the day it is made.
Monkey::Monkey(MonkeyOptions options) : options_(std::move(options)), random_(options_.seed) {
  RegisterGameTypes(registry_);
  clockUnix_ = FixedClock().UnixSeconds();
}

Monkey::~Monkey() {
  // The engine goes first, so nothing it does while it is torn down can change the switches after
  // they are put back.
  driver_.reset();
  // The panel's switches outlive an engine; leave them as a new process has them.
  CustomUI::isCustom = false;
  CustomUI::devMode = false;
}

MonkeyReport Monkey::Run() {
  report_.seed = options_.seed;
  if (Launch()) {
    while (report_.actions < options_.actions && report_.Ok()) {
      Act();
      ++report_.actions;
      // An action may itself relaunch the game and fail at it, so the report is looked at before
      // progress is.
      if (!report_.Ok() || !WatchProgress()) break;
      if (driver_->GetEngine().QuitRequested()) Relaunch(random_.Range(1, 30), "the game quit");
      if (report_.actions % options_.checkEvery == 0) Check();
    }
  }
  // Also runs after a failed launch or a broken check. It makes the last check, which covers the
  // actions since the previous one, and adds this launch's time, so the total below is complete
  // only after it.
  Quit();
  report_.gameSeconds = earlierLaunchesSeconds_;
  return report_;
}

bool Monkey::Launch() {
  CustomUI::isCustom = false;  // a new process starts on the normal screen
  HeadlessOptions headless;
  headless.assetsDir = options_.assetsDir;
  headless.dataDir = options_.dataDir;
  // Each launch gets a seed of its own, yet all of them follow from the one in the options.
  headless.seed = random_.Next();
  headless.frameSeconds = kFrameSeconds;
  headless.logToFile = options_.logToFile;
  driver_ = std::make_unique<HeadlessDriver>(registry_, headless);
  // Set before the game is set up and started, so that its first look at the clock already
  // includes the time spent closed.
  driver_->Clock().SetUnixSeconds(clockUnix_);
  Engine& engine = driver_->GetEngine();
  engine.GetLog().SetEchoLevel(LogLevel::Error);
  const bool dev = random_.Value01() < options_.devShare;
  SetUpGame(engine, dev);
  ++report_.launches;
  if (!driver_->Start(0)) {
    Fail("the splash could not be loaded");
    return false;
  }
  // A frame passes before the note, because the note names the active scene.
  Step(1);
  Note("launch", dev ? "with the development tools" : "");
  return true;
}

void Monkey::Quit() {
  // Makes a second call harmless, as when Run quits at the end.
  if (!driver_) return;
  Check();
  driver_->GetEngine().Quit();
  // The clock and the played time are read while the driver still exists. After launches of 50 and
  // 70 seconds, earlierLaunchesSeconds_ is 120.
  clockUnix_ = driver_->Clock().UnixSeconds();
  earlierLaunchesSeconds_ += driver_->VirtualSeconds();
  driver_.reset();
}

void Monkey::Relaunch(double gapSeconds, const std::string& why) {
  // Noted before Quit, since Describe needs a live driver.
  Note("relaunch", fmt::format("{} ({:.0f} s later)", why, gapSeconds));
  Quit();
  // Added after Quit, which sets clockUnix_ from the driver's clock. A quit at 1000 with a gap of
  // 60 starts the next launch at 1060; the gap is not counted as played time.
  clockUnix_ += static_cast<std::int64_t>(gapSeconds);
  if (!Launch()) return;
  lastChangeAt_ = earlierLaunchesSeconds_;
  tapsSinceChange_ = 0;
}

void Monkey::Act() {
  // The bounds are cumulative: 34% taps anywhere, 30% on a target, 8% text, 12% keys, 1% long
  // presses, 14% waits and 1% quits. An r of 0.70 types text.
  const float r = random_.Value01();
  if (r < 0.34f) {
    TapPoint(RandomPoint(random_), "tap");
  } else if (r < 0.64f) {
    TapButton();
  } else if (r < 0.72f) {
    TypeText();
  } else if (r < 0.84f) {
    PressKey();
  } else if (r < 0.85f) {
    LongPress();
  } else if (r < 0.99f) {
    Wait();
  } else {
    const float g = random_.Value01();
    const int maxGap = static_cast<int>(options_.maxGapSeconds);
    // Four gaps in ten stay within about a minute, three reach up to two hours and three go on to
    // the longest allowed, so maxGapSeconds should not be below 7200.
    const int gap = g < 0.4f   ? random_.Range(1, 60)
                    : g < 0.7f ? random_.Range(60, 7200)
                               : random_.Range(7200, maxGap + 1);
    Relaunch(gap, "quit");
  }
}

void Monkey::TapPoint(Vec2 at, const std::string& kind) {
  const ViewObject* target = driver_->GetEngine().GetInput().HitTest(at);
  // The path is taken before the tap, which may change the scene and destroy the target.
  const std::string on = target != nullptr ? target->Path() : "nothing";
  driver_->Tap(at);
  Step(random_.Range(1, 4));
  ++tapsSinceChange_;
  Note(kind, fmt::format("({:.0f}, {:.0f}) on {}", at.x, at.y, on));
}

void Monkey::TapButton() {
  const std::vector<ViewObject*> targets = TapTargets(driver_->GetEngine());
  if (targets.empty()) {
    TapPoint(RandomPoint(random_), "tap");
    return;
  }
  // A long list (the consent screen's eighteen partners) would drown the one
  // button beside it: a target is picked among its siblings, the siblings
  // among the other groups.
  std::vector<std::vector<ViewObject*>> groups;
  for (ViewObject* target : targets) {
    // Groups are searched in a list and keep the order in which their targets were found. A map
    // keyed by the parent's address would order them differently from run to run and break the
    // repeatability of a seed.
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
      return g.front()->Parent() == target->Parent();
    });
    if (group == groups.end()) {
      groups.push_back({target});
    } else {
      group->push_back(target);
    }
  }
  // The inner draw picks the group and the outer one a member. With eighteen partners and a lone
  // button, the button comes up half the time instead of once in nineteen.
  const ViewObject* pick = Pick(random_, Pick(random_, groups));
  TapPoint(pick->WorldPosition(), "button");
}

void Monkey::TypeText() {
  Input& input = driver_->GetEngine().GetInput();
  // A field that already has the focus keeps it, so several texts can pile up in one field and
  // test its limit.
  if (input.Focused() == nullptr) {
    std::vector<ViewObject*> fields;
    for (ViewObject* o : TapTargets(driver_->GetEngine())) {
      if (o->Get<InputField>() != nullptr) fields.push_back(o);
    }
    if (!fields.empty()) {
      TapPoint(Pick(random_, fields)->WorldPosition(), "focus");
    }
  }
  const std::string text = RandomText(random_);
  input.TextEntered(text);
  Step(1);
  // Asked again after the frame, since the tap or the text may have changed the focus. With no
  // field focused the text is still sent, and noted as going into nothing.
  const InputField* field = input.Focused();
  Note("type", fmt::format("\"{}\" into {}", Shown(text),
                           field != nullptr ? field->GetObject().Path() : "nothing"));
}

void Monkey::PressKey() {
  static constexpr std::array<const char*, 6> kOtherKeys = {"F1",   "Space", "Tab",
                                                            "Left", "A",     "F5"};
  Input& input = driver_->GetEngine().GetInput();
  const float r = random_.Value01();
  if (r < 0.3f) {
    input.KeyBackspace();
    Step(1);
    Note("key", "Backspace");
  } else if (r < 0.55f) {
    input.KeyEnter();
    Step(1);
    Note("key", "Enter");
  } else if (r < 0.8f) {
    input.KeyBack();
    Step(1);
    const bool untaken = input.BackWentUntaken();
    Note("back", untaken ? "taken by nothing: the window quits" : "");
    // What the desktop does with a back press that nothing takes.
    if (untaken) Relaunch(random_.Range(1, 30), "back quit");
  } else {
    const char* key = Pick(random_, kOtherKeys);
    input.KeyDown(key);
    Step(1);
    Note("key", key);
  }
}

void Monkey::LongPress() {
  // Often in the top-left corner, where a development run opens its panel.
  const Vec2 at = random_.Value01() < 0.4f
                      ? Vec2{random_.Range(-540.0f, -400.0f), random_.Range(820.0f, 960.0f)}
                      : RandomPoint(random_);
  Input& input = driver_->GetEngine().GetInput();
  // Pressed and released by hand, so that game time passes in between.
  input.PointerDown(at);
  const double held = random_.Range(1.0f, 1.6f);
  driver_->StepSeconds(held);
  input.PointerUp(at);
  // StepSeconds goes past Step, so this frame also records the scene the press led to.
  Step(1);
  ++tapsSinceChange_;
  Note("hold", fmt::format("({:.0f}, {:.0f}) for {:.1f} s", at.x, at.y, held));
}

void Monkey::Wait() {
  const float r = random_.Value01();
  const double seconds = r < 0.3f   ? random_.Range(0.1f, 1.0f)
                         : r < 0.9f ? random_.Range(1.0f, 8.0f)
                                    : random_.Range(8.0f, 40.0f);
  driver_->StepSeconds(seconds);
  // Adds no frame; it is called to record the scene in which the wait ended.
  Step(0);
  Note("wait", fmt::format("{:.1f} s", seconds));
}

void Monkey::Step(int frames) {
  driver_->StepFrames(frames);
  report_.scenes.insert(driver_->GetEngine().ActiveSceneIndex());
}

// Needs a live driver. The number is that of the actions already finished, so the first launch and
// the first action both show #0.
std::string Monkey::Describe(const std::string& what) const {
  const Engine& engine = driver_->GetEngine();
  return fmt::format("#{} t={:.1f} s, scene {} {}: {}", report_.actions,
                     earlierLaunchesSeconds_ + driver_->VirtualSeconds(), engine.ActiveSceneIndex(),
                     engine.ActiveSceneName(), what);
}

void Monkey::Note(const std::string& kind, const std::string& what) {
  ++report_.kinds[kind];
  std::string line = Describe(what.empty() ? kind : kind + " " + what);
  // A trace of 0 means nothing has been noted yet. Each line is mixed into the hash of those
  // before it, so two runs match only if they noted the same lines in the same order.
  report_.trace = Mix(report_.trace == 0 ? kFnvStart : report_.trace, line);
  recent_.push_back(std::move(line));
  if (recent_.size() > kRecentActions) recent_.pop_front();
}

bool Monkey::Check() {
  // Once a failure is recorded, later checks do nothing, including the one Quit makes.
  if (!report_.Ok() || !driver_) return false;
  ++report_.checks;
  const std::string broken = BrokenInvariant(*driver_);
  // Each error is reported once, and the next check reads only new lines.
  driver_->GetEngine().GetLog().Clear();
  if (!broken.empty()) Fail(broken);
  return report_.Ok();
}

bool Monkey::WatchProgress() {
  Engine& engine = driver_->GetEngine();
  std::uint64_t now = Mix(kFnvStart, engine.ActiveSceneName());
  // The manager's address is part of the signature, so a scene that starts again under the same
  // name with a new manager counts as progress. The address stays out of the trace, where it would
  // differ between runs.
  now = Mix(now, fmt::format("{}", static_cast<const void*>(FenomenManager::instance.Get())));
  for (const auto& [key, value] : engine.Store().All()) {
    now = Mix(now, key);
    std::visit([&](const auto& v) { now = Mix(now, fmt::format("={};", v)); }, value);
  }
  const double at = earlierLaunchesSeconds_ + driver_->VirtualSeconds();
  if (now != signature_) {
    signature_ = now;
    lastChangeAt_ = at;
    tapsSinceChange_ = 0;
    return true;
  }
  // Both limits must be passed. With 300 seconds and 50 taps as limits, 400 seconds with 49 taps
  // is still only a quiet spell, and so are 200 taps in 100 seconds.
  if (at - lastChangeAt_ > options_.stuckAfterSeconds &&
      tapsSinceChange_ >= options_.stuckAfterTaps) {
    Fail(fmt::format("{:.0f} s of game time and {} taps without any change of scene or key",
                     at - lastChangeAt_, tapsSinceChange_));
    return false;
  }
  return true;
}

void Monkey::Fail(const std::string& why) {
  // The first failure stands, with the actions that led to it; later ones are often only its
  // results.
  if (!report_.Ok()) return;
  report_.failure = why;
  report_.lastActions.assign(recent_.begin(), recent_.end());
}

}  // namespace fenomen::test
