/*
 * Records play sessions to a file, plays them back in an empty folder and expects the same saved
 * state and the same analytics events. One session is driven headless by AutoPlayer, one through
 * an SDL window with pushed mouse and key events, and one through the command line. A recording
 * holds the starting save, the seed and the frames with their input, so the replay restores the
 * save first, then starts a headless driver and feeds it the frames. The later tests cover the
 * command's refusals and the reader's errors for malformed files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/RecordedSession.h"
#include "app/RecordingFile.h"
#include "app/ReplaySession.h"
#include "app/SaveTool.h"
#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "level/FenomenManager.h"
#include "platform/core/Button.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/PrefStore.h"
#include "platform/sdl/SdlFixture.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "support/RunFenomen.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using ::testing::HasSubstr;

const std::filesystem::path kAssets = FENOMEN_ASSETS_DIR;

// Calls the dump code directly, without the command line, and returns the sorted text that the
// tests compare as the state of a folder.
std::string Dump(const std::filesystem::path& dataDir) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(SaveTool::Dump(dataDir, out, err), 0) << err.str();
  return out.str();
}

// Shared by the recorded and the replayed runs, so both use the same assets and frame settings;
// the folder and the seed are what differ.
HeadlessOptions Headless(const std::filesystem::path& dataDir, std::uint64_t seed) {
  HeadlessOptions options;
  options.assetsDir = kAssets;
  options.dataDir = dataDir;
  options.seed = seed;
  options.frameSeconds = 0.1;
  return options;
}

struct Replayed {
  std::vector<std::string> divergences;
  std::vector<std::string> events;  // analytics events, described
};

// Plays the recording into `dataDir` (an empty folder) and quits as it did.
Replayed Replay(const std::filesystem::path& file, const std::filesystem::path& dataDir) {
  RecordedSession session;
  std::string error;
  EXPECT_TRUE(RecordedSession::Read(file, session, error)) << error;
  // The save has to be in place before the driver is built, since the driver works on the same
  // folder.
  EXPECT_TRUE(ReplaySession::RestoreSave(session.save, dataDir, error)) << error;
  Registry registry;
  RegisterGameTypes(registry);
  HeadlessDriver driver(registry, Headless(dataDir, session.seed));
  driver.GetEngine().GetLog().SetEchoLevel(LogLevel::Error);
  // Attached before the start, so events sent during the launch are in the list too.
  RecordingAnalyticsSink& sink = driver.RecordAnalytics();
  Replayed result;
  {
    ReplaySession replay(driver, session);
    EXPECT_TRUE(replay.Start(error)) << error;
    replay.Play();
    // Comparing the frame count catches a replay that stopped early, which might otherwise report
    // no divergence.
    EXPECT_EQ(replay.FramesPlayed(), session.frames.size());
    result.divergences = replay.Divergences();
  }
  // Read after the replay session has been destroyed, so anything sent while it ends is included.
  result.events = sink.Lines();
  return result;
}

// A player's session headless, recorded: the story, three levels, the
// settings panel (sound off, "Rate us", close), one more level, quit.
TEST(ReplayTest, AScriptedSessionReplaysToTheSameSaveAndEvents) {
  test::TempDir played;
  const auto file = played.Path() / "session.rec";
  std::vector<std::string> events;
  {
    Registry registry;
    RegisterGameTypes(registry);
    HeadlessDriver driver(registry, Headless(played.Path() / "data", 11));
    driver.GetEngine().GetLog().SetEchoLevel(LogLevel::Error);
    RecordingAnalyticsSink& sink = driver.RecordAnalytics();
    SetUpGame(driver.GetEngine(), false);
    RecordingFile recording(driver.GetEngine(), "headless", false);
    std::string error;
    // Recording starts before the driver does, so what the first scene reads while loading is
    // already in the file.
    ASSERT_TRUE(recording.Start(file, kAssets, error)) << error;
    ASSERT_TRUE(driver.Start(0));
    AutoplayOptions options;
    options.levels = 3;
    // Half right and half wrong on average, drawn from the seed, so the recorded run can contain
    // both kinds of answer.
    options.rightRate = 0.5;
    options.seed = 11;
    ASSERT_FALSE(AutoPlayer(driver, options).Run().stuck);
    // AutoPlayer returns once its levels are answered, which may be between scenes. The settings
    // clicks need a level that is up, so this steps until its manager exists, for at most 10
    // seconds.
    ASSERT_TRUE(driver.StepUntil([&] { return FenomenManager::instance.Get() != nullptr; }, 10));
    driver.StepFrames(2);
    ASSERT_TRUE(driver.Click("/Canvas/Settings/Gear").Clicked());
    const std::string card = "/Canvas/Settings/SettingsPanel/Card/";
    ASSERT_TRUE(driver.Click(card + "SoundRow/Toggle").Clicked());
    ASSERT_TRUE(driver.Click(card + "RateUs").Clicked());
    ASSERT_TRUE(driver.Click(card + "Close").Clicked());
    driver.StepSeconds(4);
    options.levels = 1;
    ASSERT_FALSE(AutoPlayer(driver, options).Run().stuck);
    // Quit comes before Finish so that the quit is part of the recording, and the events are read
    // last so that those sent on quitting are compared as well.
    driver.GetEngine().Quit();
    recording.Finish(true);
    events = sink.Lines();
  }
  ASSERT_THAT(Dump(played.Path() / "data"), HasSubstr("GameEffectSound\tint\t1"))
      << "the session did not reach the settings";

  test::TempDir again;
  const Replayed replayed = Replay(file, again.Path());
  EXPECT_THAT(replayed.divergences, ::testing::IsEmpty());
  EXPECT_EQ(Dump(again.Path()), Dump(played.Path() / "data"));
  EXPECT_EQ(replayed.events, events);
  // Two empty lists would also be equal, so this makes sure that there was something to compare.
  EXPECT_GT(events.size(), 10u);
}

// A window session on a returning player's save, at uneven frame times:
// the fan's gift (read from the real clock), two answers and the settings
// panel, all by mouse, then Escape.
class WindowReplayTest : public ::testing::Test {
 protected:
  // Works in two stages on one folder. A headless run first produces a returning player's save and
  // closes it; then the engine under test is built on that save, recorded and shown in a window.
  // Each piece has to exist before the next one uses it: engine, recording, window, first scene.
  void SetUp() override {
    // A save two levels in, closed on a day that never comes, so the gift shows.
    {
      Registry registry;
      RegisterGameTypes(registry);
      HeadlessDriver driver(registry, Headless(dir_.Path(), 3));
      driver.GetEngine().GetLog().SetEchoLevel(LogLevel::Error);
      SetUpGame(driver.GetEngine(), false);
      ASSERT_TRUE(driver.Start(0));
      AutoplayOptions options;
      options.levels = 3;
      ASSERT_FALSE(AutoPlayer(driver, options).Run().stuck);
      driver.GetEngine().Quit();
    }
    {
      Log log;
      // Forty is past the last day of any month, so the real date cannot equal it. The store is a
      // temporary and is closed at the end of this statement, before the engine opens the folder.
      PrefStore(dir_.Path(), log).SetFloat("FGiftD", 40);
    }
    RegisterGameTypes(registry_);
    engine_ = std::make_unique<Engine>(registry_, EngineConfig{kAssets, dir_.Path(), 5, true});
    engine_->GetLog().SetEchoLevel(LogLevel::Error);
    engine_->Services().SetAnalyticsSink(&events_);
    SetUpGame(*engine_, false);
    recording_ = std::make_unique<RecordingFile>(*engine_, "window", false);
    std::string error;
    ASSERT_TRUE(recording_->Start(file_.Path() / "window.rec", kAssets, error)) << error;
    front_ = std::make_unique<SdlFrontEnd>(*engine_, kAssets);
    ASSERT_TRUE(front_->Open(WindowOptions{})) << front_->Error();
    ASSERT_TRUE(engine_->LoadSceneList(kAssets / "scenes.json"));
    ASSERT_TRUE(engine_->LoadSceneNow(0));
    // Opening a window queues events of its own. They are collected and dropped here so that the
    // first step sees nothing but what the test pushes.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // The window and the recording both refer to the engine, so the engine goes last. The window
  // test calls this itself before replaying; the framework's later call then finds null pointers
  // and does nothing.
  void TearDown() override {
    front_.reset();
    recording_.reset();
    engine_.reset();
  }

  // Frames of uneven length, as a busy desktop gives them.
  void Step() {
    // Used in a cycle: with frame_ at 7 the index is 2, a step of 0.021 seconds. The sequence is
    // fixed, so the session is uneven but the same on each run.
    static constexpr double kTimes[] = {1.0 / 60, 1.0 / 30, 0.021, 1.0 / 60, 0.047};
    front_->Step(kTimes[frame_++ % 5]);
  }
  template <typename Pred>
  bool StepUntil(Pred done, double seconds) {
    // The budget counts steps, at 60 to a second, not game time. Ten seconds allow 600 steps,
    // which at the mean step of about 0.027 seconds is some 16 seconds of play. The condition is
    // asked before each step and once more after the loop, so one that comes true on the last step
    // still counts.
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
      Step();
    return done();
  }
  // A mouse click on the object's centre once it would take it.
  bool ClickWhenReady(const std::string& path) {
    // An active, clickable button is not enough, because a panel may lie over it. The hit test at
    // its centre must return this very object, or the mouse click would go to something else.
    const auto ready = [&] {
      ViewObject* o = engine_->FindPath(path);
      const Button* b = o != nullptr ? o->Get<Button>() : nullptr;
      return b != nullptr && o->ActiveInHierarchy() && b->IsClickable() &&
             engine_->GetInput().HitTest(o->WorldPosition()) == o;
    };
    if (!StepUntil(ready, 20)) {
      ADD_FAILURE() << path << " cannot be clicked in " << engine_->ActiveSceneName();
      return false;
    }
    // Turns the object's position into window pixels through the current letterbox. No step has
    // run since ready returned true, so looking the path up again finds the same object.
    const Vec2 p = front_->CurrentLetterbox().ToPixels(engine_->FindPath(path)->WorldPosition());
    // Press and release are both queued before the single step below, so that frame receives the
    // complete click.
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(front_->Window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<int>(p.x);
      e.button.y = static_cast<int>(p.y);
      // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative number
      // on an error.
      if (SDL_PushEvent(&e) != 1) return false;
    }
    Step();
    return true;
  }
  // Waits up to 10 seconds for a tagged object and returns its path. If none appears, the result
  // is a text such as "(no Right)", which matches no path, so the click that follows fails with a
  // message naming the tag.
  std::string Tagged(const char* tag) {
    ViewObject* o = nullptr;
    StepUntil([&] { return (o = engine_->FindWithTag(tag)) != nullptr; }, 10);
    return o != nullptr ? o->Path() : std::string("(no ") + tag + ")";
  }
  bool NextScene() {
    // The starting scene is read on entry, so this has to be called while the old scene is still
    // active. If the change had already happened, it would wait for another one.
    const int at = engine_->ActiveSceneIndex();
    return StepUntil([&] { return engine_->ActiveSceneIndex() != at; }, 10);
  }

  // Member initialisers run before SetUp, so SDL sees these variables when the window opens. The
  // offscreen driver lets the test run without a display.
  test::ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
  test::ScopedEnv noGl_{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
  test::TempDir dir_;
  test::TempDir file_;
  Registry registry_;
  // The engine keeps a pointer to this sink and uses the registry, so both are declared before it
  // and outlive it.
  RecordingAnalyticsSink events_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<RecordingFile> recording_;
  std::unique_ptr<SdlFrontEnd> front_;
  int frame_ = 0;
};

// Each click waits for its button, so the test does not depend on how long an animation takes. The
// scene changes between the answers are awaited too, because the next level's buttons do not exist
// before them.
TEST_F(WindowReplayTest, ARecordedWindowSessionReplaysToTheSameSave) {
  ASSERT_TRUE(StepUntil([] { return FenomenManager::instance.Get() != nullptr; }, 15));
  ASSERT_TRUE(ClickWhenReady("/Leaderboard/Gift/Holder/Card/Collect"));
  // A resumed launch opens the house at the level's start.
  ASSERT_TRUE(ClickWhenReady("/House/Screen/HomeScreen/Play"));
  ASSERT_TRUE(ClickWhenReady(Tagged("Right")));
  ASSERT_TRUE(NextScene());
  // This level opens a panel over the choices.
  ASSERT_TRUE(ClickWhenReady("/Canvas/Panels/ShowerHolder/ShowerPanel/Card/Close"));
  ASSERT_TRUE(ClickWhenReady("/Canvas/Settings/Gear"));
  ASSERT_TRUE(ClickWhenReady("/Canvas/Settings/SettingsPanel/Card/SoundRow/Toggle"));
  ASSERT_TRUE(ClickWhenReady("/Canvas/Settings/SettingsPanel/Card/Close"));
  ASSERT_TRUE(ClickWhenReady(Tagged("Left")));
  ASSERT_TRUE(NextScene());
  // Escape goes through SDL's queue like a real key press, so the request to quit reaches the
  // engine, and the recording, by the same route as in play.
  SDL_Event esc{};
  esc.type = SDL_KEYDOWN;
  esc.key.windowID = SDL_GetWindowID(front_->Window());
  esc.key.state = SDL_PRESSED;
  esc.key.keysym.sym = SDLK_ESCAPE;
  ASSERT_EQ(SDL_PushEvent(&esc), 1);
  Step();
  ASSERT_TRUE(engine_->QuitRequested());
  engine_->Quit();
  recording_->Finish(true);
  // Dumped after the quit, so whatever quitting stores is part of the state that the replay has to
  // reproduce.
  const std::string saved = Dump(dir_.Path());
  ASSERT_THAT(saved, HasSubstr("GameEffectSound\tint\t1"));
  const std::vector<std::string> events = events_.Lines();
  // FenomenManager::instance is shared by the whole process, so the recorded engine is taken down
  // before the replay builds its own.
  TearDown();

  test::TempDir again;
  // The replay uses a headless driver although the session was played in a window: the file alone
  // has to carry the frame times and the input.
  const Replayed replayed = Replay(file_.Path() / "window.rec", again.Path());
  EXPECT_THAT(replayed.divergences, ::testing::IsEmpty());
  EXPECT_EQ(Dump(again.Path()), saved);
  EXPECT_EQ(replayed.events, events);
  EXPECT_FALSE(events.empty());
}

class ReplayCommandTest : public ::testing::Test {
 protected:
  // Makes a new recording for each test through the command itself, so the tests may edit the file
  // freely.
  void SetUp() override {
    const test::CommandResult r =
        test::RunFenomen({"autoplay", "--levels", "2", "--seed", "4", "--record", File().string()});
    ASSERT_EQ(r.code, 0) << r.err;
  }
  std::filesystem::path File() const { return dir_.Path() / "autoplay.rec"; }
  // Together with Rewrite, this lets a test alter the recording line by line.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(File());
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }
  void Rewrite(const std::vector<std::string>& lines) const {
    std::ofstream out(File(), std::ios::trunc);
    for (const auto& line : lines)
      out << line << "\n";
  }

  test::TempDir dir_;
};

// The first replay goes to a folder that does not exist yet and leaves the final state there. The
// second one finds that state and must refuse, since a replay begins by writing the recorded
// starting save.
TEST_F(ReplayCommandTest, ReplaysAnAutoplayRecordingAndKeepsTheStateWhereAsked) {
  const auto data = dir_.Path() / "replayed";
  const test::CommandResult r =
      test::RunFenomen({"replay", File().string(), "--data-dir", data.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("scene_name: TutorialHouse\n"));
  // 100 to start, 50 a level and the multiplier's 100 on the first.
  EXPECT_THAT(r.out, HasSubstr("gold: 300\n"));
  EXPECT_THAT(r.out, HasSubstr("quit: yes\n"));
  EXPECT_THAT(Dump(data), HasSubstr("Nickname\tstring\tAutoplay\n"));
  // That folder now holds a save: a second replay would overwrite it.
  const test::CommandResult twice =
      test::RunFenomen({"replay", File().string(), "--data-dir", data.string()});
  EXPECT_NE(twice.code, 0);
  EXPECT_THAT(twice.err, HasSubstr("already holds a saved state"));
}

// One line break added to a JSON file changes its bytes but not its meaning, and that is enough
// for a refusal. The empty output shows that no summary was printed for the refused replay.
TEST_F(ReplayCommandTest, OtherContentIsRefusedWithAClearMessage) {
  const auto assets = dir_.Path() / "assets";
  std::filesystem::copy(kAssets, assets, std::filesystem::copy_options::recursive);
  { std::ofstream(assets / "settings" / "profiles.json", std::ios::app) << "\n"; }
  const test::CommandResult r =
      test::RunFenomen({"replay", File().string(), "--assets", assets.string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_THAT(r.err, HasSubstr("was recorded with other game content"));
  EXPECT_EQ(r.out, "");
}

TEST_F(ReplayCommandTest, AReplayThatLeavesTheRecordingSaysSo) {
  // One clock reading fewer than the game takes.
  std::vector<std::string> lines = Lines();
  // Searches from the end for the last line that holds a clock reading. Without the check below, a
  // recording with none would lead to erasing an iterator that points at nothing.
  const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) {
    return l.find("\"unix\"") != std::string::npos;
  });
  ASSERT_NE(last, lines.rend());
  // A reverse iterator's base() is one place past the element it refers to, and erase needs the
  // element itself. If the line found has index 3, last.base() is at index 4 and
  // std::next(last).base() at index 3.
  lines.erase(std::next(last).base());
  Rewrite(lines);
  const test::CommandResult r = test::RunFenomen({"replay", File().string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_THAT(r.err, HasSubstr("left the recording: the game read the clock 1 times more"));
}

TEST_F(ReplayCommandTest, AScreenshotOfAFrameIsAPng) {
  const auto png = dir_.Path() / "frame.png";
  const test::CommandResult r =
      test::RunFenomen({"replay", File().string(), "--screenshot-at", "80", "--out", png.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  std::ifstream in(png, std::ios::binary);
  // A PNG file begins with a byte that is not text, followed by the letters "PNG", so the
  // comparison starts at the second byte.
  char magic[4] = {};
  in.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  const test::CommandResult late = test::RunFenomen(
      {"replay", File().string(), "--screenshot-at", "999999", "--out", png.string()});
  EXPECT_EQ(late.code, 1);
  EXPECT_THAT(late.err, HasSubstr("is past the recording's"));
}

TEST(RecordedSessionTest, ABadFileNamesTheLineAndTheReason) {
  const std::string header =
      R"({"format":"fenomen-recording","version":1,"seed":1,"content":"x","frontEnd":"headless","save":{}})";
  struct Case {
    std::string text;
    std::string error;  // empty: it reads
  };
  // Broken JSON is treated by its place. In the middle, with a line after it, it is an error; as
  // an unfinished last line it is what an interrupted session leaves, and the frames before it are
  // kept.
  const Case cases[] = {
      {"{\"format\":\"fenomen-save\"}\n", "line 1: not a fenomen recording"},
      {header + "\n{\"frame\":2,\"dt\":0.1}\n", "line 2: frame 2 follows frame 0"},
      {header + "\n{\"frame\":1,\"dt\":0.1}\n{\"frame\":1,\"input\":\"wave\"}\n",
       "line 3: an unknown input"},
      {header + "\n{\"frame\":1,\"dt\":0.1}\n{\"frame\":1,\"input\":\"down\",\"x\":1}\n",
       "line 3: a pointer input without x and y"},
      {header + "\n{\"frame\":1,\"dt\":0.1}\n{\"frame\":0,\"tap\":[1,2]}\n",
       "line 3: an action out of its place"},
      {header + "\n{oops\n{\"frame\":1,\"dt\":0.1}\n", "line 2: not valid JSON"},
      // A session cut short: the half line at the end is dropped.
      {header + "\n{\"frame\":1,\"dt\":0.1}\n{\"frame\":2,\"d", ""},
      {header + "\n{\"end\":0,\"quit\":true}\n{\"frame\":1,\"dt\":0.1}\n",
       "line 3: a line after the end"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto file = dir.Path() / "case.rec";
    std::ofstream(file, std::ios::trunc) << c.text;
    RecordedSession session;
    std::string error;
    const bool read = RecordedSession::Read(file, session, error);
    if (c.error.empty()) {
      EXPECT_TRUE(read) << error;
      // In the case that reads, frame 1 is complete and frame 2 is cut off, so one frame remains.
      // There is no end line either, so the session must not be marked as ended.
      EXPECT_EQ(session.frames.size(), 1u);
      EXPECT_FALSE(session.ended);
    } else {
      EXPECT_FALSE(read);
      EXPECT_THAT(error, HasSubstr(c.error));
    }
  }
}

}  // namespace
}  // namespace fenomen
