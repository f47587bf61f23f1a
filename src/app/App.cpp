/*
 * Declares the whole command line, parses it once, then runs exactly one command and returns its
 * exit code. The options are bound to local variables that the parser fills in, so nothing may act
 * on them before the parse has succeeded. With no command named, the game itself starts, in a
 * window or headless. Text options that hold a size or a slice are checked during the parse and
 * turned into numbers afterwards.
 */
#include "app/App.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <map>
#include <ostream>
#include <string>

#include "app/AppOptions.h"
#include "app/AutoPlayer.h"
#include "app/AutoplayCommand.h"
#include "app/HeadlessRun.h"
#include "app/NotificationsCommand.h"
#include "app/ReplayCommand.h"
#include "app/SaveTool.h"
#include "app/ScreenshotCommand.h"
#include "app/SimulateCommand.h"
#include "app/SimulateOptions.h"
#include "app/StringsCommand.h"
#include "app/WindowRun.h"

namespace fenomen {

namespace {

// These options belong to the top-level app; the commands reach them because each one falls
// through to its parent. The assets folder must exist already, while the data folder is not
// checked here.
void AddCommonOptions(CLI::App& app, AppOptions& options) {
  app.add_option("--data-dir", options.dataDir,
                 "Folder of the saved state and the log (default: $XDG_DATA_HOME/fenomen)");
  app.add_option("--assets", options.assetsDir, "Folder of the scene list and scenes")
      ->check(CLI::ExistingDirectory);
  app.add_option_function<std::uint64_t>(
         "--seed",
         [&options](const std::uint64_t& s) {
           // seedGiven records that the option was used, so that a given seed can be told from the
           // initial value even when the two are equal.
           options.seed = s;
           options.seedGiven = true;
         },
         "Seed of the random generator (same seed, same play)")
      ->type_name("S");
}

}  // namespace

int RunApp(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // The parser keeps references to this and to the other locals below, so they have to stay in
  // scope until app.parse has returned.
  AppOptions options;
  CLI::App app{"Fenomen: guide a young woman to online fame, one outfit at a time.", "fenomen"};
  app.set_help_all_flag("--help-all", "Every command with its options");
  AddCommonOptions(app, options);
  app.add_flag("--dev", options.dev, "Development tools (the custom panel)");
  bool headless = false;
  app.add_flag("--headless", headless,
               "Play a few seconds without a window and print where the game stands");
  app.add_option("--record", options.record,
                 "Record the session into FILE for `fenomen replay` (the game, --headless, "
                 "autoplay)")
      ->type_name("FILE");
  WindowRunOptions window;
  // For measuring start-up: quit as soon as the first frame is on screen.
  app.add_flag("--first-frame-exit", window.exitAfterFirstFrame)->group("");

  auto* save = app.add_subcommand("save", "Inspect, back up, restore or wipe the saved state");
  // Without this a bare "fenomen save" would parse, match none of the commands at the end and
  // start the game.
  save->require_subcommand(1);
  // An option the command does not know is passed up to its parent. For "fenomen save dump
  // --data-dir DIR" it climbs from dump to save and from there to the app, so both levels have to
  // let it through.
  save->fallthrough();
  auto* dump = save->add_subcommand("dump", "Print every stored key: key<TAB>type<TAB>value");
  dump->fallthrough();
  std::string exportFile;
  auto* exportCmd = save->add_subcommand("export", "Write the saved state to a JSON file");
  exportCmd->add_option("FILE", exportFile, "The JSON file to write")->required();
  exportCmd->fallthrough();
  std::string importFile;
  auto* importCmd =
      save->add_subcommand("import", "Replace the saved state with an exported JSON file");
  // The file must be there before the import starts, because the import replaces the saved state;
  // export has no such check, as it creates its file.
  importCmd->add_option("FILE", importFile, "The exported JSON file")
      ->required()
      ->check(CLI::ExistingFile);
  importCmd->fallthrough();
  auto* reset =
      save->add_subcommand("reset", "Wipe the saved state (the next start is a first run)");
  reset->fallthrough();

  ScreenshotArgs shot;
  // Kept as text, so that the default and a size from the command line go through the same parser
  // after app.parse.
  std::string shotSize = "1080x1920";
  auto* screenshot = app.add_subcommand("screenshot", "Draw a scene offscreen into a PNG file");
  screenshot->add_option("--scene", shot.scene, "The scene: an index from 0, or a name")
      ->required();
  screenshot->add_option("--at", shot.at, "Seconds of game time to run first (default 0)")
      ->type_name("SECONDS");
  screenshot->add_option("--out", shot.out, "The PNG file to write")->required()->type_name("FILE");
  // The check answers with an empty string for a good size and with the message for a bad one,
  // which is how CLI11 tells the two apart. It runs only when --size is given, so it cannot be
  // relied on to fill in the default.
  screenshot->add_option("--size", shotSize, "Picture size in pixels (default 1080x1920)")
      ->type_name("WxH")
      ->check([&shot](const std::string& value) {
        return ParseScreenshotSize(value, shot.width, shot.height)
                   ? std::string()
                   : std::string("expected WxH, each 1 to 8192, like 540x960");
      });
  screenshot
      ->add_option("--costume", shot.costume,
                   "She wears this look (Bunny, DefaultWoman2, ...) in a level scene, and in the "
                   "house with --house")
      ->type_name("NAME");
  screenshot->add_option("--pose", shot.pose, "... in this pose, 1 to 11")
      ->type_name("N")
      ->check(CLI::Range(1, 11));
  screenshot
      ->add_option("--face", shot.face,
                   "... with this face (neutral, happy, delighted, sad, shocked)")
      ->type_name("F");
  // The pointer is kept for needs() below: --house-view, --house-x and --cabinet without --house
  // are refused at the parse instead of being ignored.
  auto* houseFlag =
      screenshot->add_flag("--house", shot.house, "Open the house screen over the scene first");
  screenshot
      ->add_option("--house-view", shot.houseView, "The house's view: mansion (default) or home")
      ->check(CLI::IsMember({"mansion", "home"}))
      ->needs(houseFlag);
  // Both ends of the range are allowed. When the option is absent the callback does not run, and
  // houseX stays as ScreenshotArgs set it.
  screenshot
      ->add_option_function<float>(
          "--house-x", [&shot](const float& x) { shot.houseX = x; },
          "Scroll the house's strip to this X (from -2420 to 2420) before drawing")
      ->check(CLI::Range(-2420.0f, 2420.0f))
      ->needs(houseFlag);
  screenshot
      ->add_flag("--cabinet", shot.cabinet,
                 "Open the house's costume cabinet (the save's costumes as they stand)")
      ->needs(houseFlag);
  // Other words than these two are refused at the parse, so RunScreenshot does not receive them
  // from here.
  screenshot
      ->add_option("--answer", shot.answer,
                   "In a level scene tap the right or the wrong choice 0.5 s in (after closing "
                   "its pop-ups with the back key); --at counts from the tap")
      ->check(CLI::IsMember({"right", "wrong"}));
  screenshot->add_flag("--clear", shot.clear,
                       "Close the pop-ups with the back key 0.5 s in; --at counts from then");
  screenshot
      ->add_option("--tap", shot.taps,
                   "Tap the object at this path (/Canvas/Settings/Gear) after the pop-ups were "
                   "closed and the answer tapped; again for more, 0.5 s apart; --at counts from "
                   "the last")
      ->type_name("PATH");
  screenshot->add_option("--language", shot.language, "Draw it in this language (en, de, ru, ...)")
      ->type_name("CODE");
  screenshot->fallthrough();

  AutoplayOptions autoplay;
  auto* autoplayCmd =
      app.add_subcommand("autoplay", "Play headless like a player and print a summary");
  autoplayCmd->add_option("--levels", autoplay.levels, "Level scenes to answer")
      ->required()
      ->check(CLI::Range(1, 100000));
  autoplayCmd
      ->add_option("--right-rate", autoplay.rightRate,
                   "Chance of picking the right choice, 0 to 1 (default 1)")
      ->check(CLI::Range(0.0, 1.0));
  // The words of the command line and the policies they stand for; the transformer below swaps one
  // for the other before storing it, ignoring case, so "Skip" works like "skip".
  const std::map<std::string, AdsPolicy> adsPolicies = {
      {"watch", AdsPolicy::Watch}, {"skip", AdsPolicy::Skip}, {"none", AdsPolicy::None}};
  autoplayCmd
      ->add_option("--ads", autoplay.ads,
                   "A rewarded offer in the way: watch (to its end, the default), skip (close "
                   "it early) or none (the ad service never fills)")
      ->transform(CLI::CheckedTransformer(adsPolicies, CLI::ignore_case));
  AutoplayShot autoplayShot;
  autoplayCmd->add_option("--screenshot", autoplayShot.out, "Write a PNG of the screen at the end")
      ->type_name("FILE");
  autoplayCmd
      ->add_option("--screenshot-after", autoplayShot.after,
                   "Seconds of game time before that picture (default 2)")
      ->type_name("SECONDS")
      ->check(CLI::Range(0.0, 600.0));
  autoplayCmd->fallthrough();

  SimulateOptions simulate;
  // Slice 1 of 1 is the whole range of seeds. An empty worker means this process was not started
  // as one.
  std::string shard = "1/1";
  std::string worker;
  auto* simulateCmd = app.add_subcommand(
      "simulate", "Play many headless players of each profile and write balance tables");
  simulateCmd->add_option("--players", simulate.players, "Players per profile (seeds 1 to N)")
      ->required()
      ->check(CLI::Range(1, 100000000));
  simulateCmd->add_option("--levels", simulate.levels, "Levels each player answers")
      ->required()
      ->check(CLI::Range(1, 100000));
  simulateCmd
      ->add_option("--profile", simulate.profiles,
                   "A profile of assets/settings/profiles.json (repeat it; default: all)")
      ->type_name("NAME");
  simulateCmd->add_option("--jobs", simulate.jobs, "Worker processes (default: one per core)")
      ->check(CLI::Range(1, 1024));
  auto* shardOption =
      simulateCmd->add_option("--shard", shard, "Run only slice K of N of the seeds (default 1/1)")
          ->type_name("K/N");
  simulateCmd->add_option("--out", simulate.out, "The folder for the tables (made when missing)")
      ->required()
      ->type_name("DIR");
  // A worker process the simulator starts itself.
  simulateCmd->add_option("--worker", worker)->group("");
  // Parses into a throwaway slice just to accept or refuse the text: "2/8" passes, "9/8" does not,
  // since K may not exceed N. The slice that counts is parsed again after app.parse.
  const auto checkSlice = [](const std::string& value) {
    Slice slice;
    return ParseSlice(value, slice) ? std::string()
                                    : std::string("expected K/N with 1 <= K <= N, like 2/8");
  };
  shardOption->check(checkSlice);
  simulateCmd->fallthrough();

  ReplayArgs replay;
  auto* replayCmd =
      app.add_subcommand("replay", "Play a recorded session headless to the state it reached");
  replayCmd->add_option("FILE", replay.file, "The recording (from --record)")
      ->required()
      ->check(CLI::ExistingFile);
  // The bounds are 64-bit because the top one, 2 to the power of 40 or about 1.1 million million
  // frames, does not fit a 32-bit int; shifting a plain 1 that far would be undefined.
  auto* shotAt = replayCmd
                     ->add_option("--screenshot-at", replay.screenshotAt,
                                  "Draw the screen at this frame (from 1) into --out")
                     ->type_name("FRAME")
                     ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{1} << 40));
  auto* shotOut =
      replayCmd->add_option("--out", replay.out, "The PNG file of that frame")->type_name("PNG");
  // Each option needs the other, so a frame without a file and a file without a frame are both
  // refused; giving neither is fine.
  shotAt->needs(shotOut);
  shotOut->needs(shotAt);
  replayCmd->fallthrough();

  auto* notifications =
      app.add_subcommand("notifications",
                         "List the scheduled reminders: "
                         "id<TAB>channel<TAB>title<TAB>fire time<TAB>status<TAB>delivery<TAB>text");
  notifications->fallthrough();

  auto* strings = app.add_subcommand(
      "strings",
      "The translators' list: id<TAB>English<TAB>file for every text, then each language's "
      "missing ids");
  strings->fallthrough();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Requests for help arrive here too, since CLI11 reports them as a ParseError. exit() prints
    // the help or the fault and gives the matching code, 0 for help.
    return app.exit(e, out, err);
  }

  // True for autoplay and when no command was named, which covers both the window and --headless.
  const bool plays = *autoplayCmd || (app.get_subcommands().empty());
  // --record sits on the top-level app, so the parser accepts it after other commands as well.
  // "fenomen save dump --record FILE" is therefore turned away here with code 2, before the
  // command has touched anything.
  if (!options.record.empty() && !plays) {
    err << "--record works with the game (in a window or --headless) and with autoplay\n";
    return 2;
  }
  // From here on the first command that matches runs and returns, so the order decides if more
  // than one was named.
  if (*simulateCmd) {
    // The result needs no test: the text is either the default "1/1" or has passed checkSlice.
    ParseSlice(shard, simulate.shard);
    // --worker has no check attached to it, so a bad slice is caught here.
    if (!worker.empty() && !ParseSlice(worker, simulate.worker)) {
      err << "simulate: --worker: expected K/N\n";
      return 2;
    }
    simulate.isWorker = !worker.empty();
    // The bar is drawn only by the process the user started, and only when stderr is a terminal;
    // redirected into a file it would leave just noise, and many workers would draw over each
    // other.
    simulate.progressBar = !simulate.isWorker && isatty(STDERR_FILENO) == 1;
    return RunSimulate(options, simulate, out, err);
  }
  if (*replayCmd) return RunReplay(options, replay, out, err);
  if (*dump) return SaveTool::Dump(options.DataDir(), out, err);
  if (*exportCmd) return SaveTool::Export(options.DataDir(), exportFile, err);
  if (*importCmd) return SaveTool::Import(options.DataDir(), importFile, err);
  if (*reset) return SaveTool::Reset(options.DataDir(), err);
  if (*notifications) return RunNotifications(options, out, err);
  if (*strings) return RunStrings(options, out, err);
  if (*autoplayCmd) return RunAutoplay(options, autoplay, autoplayShot, out, err);
  if (*screenshot) {
    // Needed even though the check has parsed a given size: without --size the check never ran,
    // and this is what turns "1080x1920" into a width and a height.
    ParseScreenshotSize(shotSize, shot.width, shot.height);
    return RunScreenshot(options, shot, out, err);
  }
  // Reached only when no command was named, so --headless next to a command has no effect.
  if (headless) return RunHeadlessGame(options, out, err);
  return RunWindowGame(options, window, out, err);
}

}  // namespace fenomen
