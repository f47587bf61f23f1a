#include "app/App.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "app/AppOptions.h"
#include "app/HeadlessRun.h"
#include "app/SaveTool.h"

namespace fenomen {

namespace {

void AddCommonOptions(CLI::App& app, AppOptions& options) {
  app.add_option("--data-dir", options.dataDir,
                 "Folder of the saved state and the log (default: $XDG_DATA_HOME/fenomen)");
  app.add_option("--assets", options.assetsDir, "Folder of the scene list and scenes")
      ->check(CLI::ExistingDirectory);
  app.add_option_function<std::uint64_t>(
         "--seed",
         [&options](const std::uint64_t& s) {
           options.seed = s;
           options.seedGiven = true;
         },
         "Seed of the random generator (same seed, same play)")
      ->type_name("S");
}

}  // namespace

int RunApp(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  AppOptions options;
  CLI::App app{"Fenomen: guide a young woman to online fame, one outfit at a time.", "fenomen"};
  app.set_help_all_flag("--help-all", "Every command with its options");
  AddCommonOptions(app, options);
  app.add_flag("--dev", options.dev, "Development tools (the custom panel)");

  auto* save = app.add_subcommand("save", "Inspect, back up, restore or wipe the saved state");
  save->require_subcommand(1);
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
  importCmd->add_option("FILE", importFile, "The exported JSON file")
      ->required()
      ->check(CLI::ExistingFile);
  importCmd->fallthrough();
  auto* reset =
      save->add_subcommand("reset", "Wipe the saved state (the next start is a first run)");
  reset->fallthrough();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e, out, err);
  }

  if (*dump) return SaveTool::Dump(options.DataDir(), out, err);
  if (*exportCmd) return SaveTool::Export(options.DataDir(), exportFile, err);
  if (*importCmd) return SaveTool::Import(options.DataDir(), importFile, err);
  if (*reset) return SaveTool::Reset(options.DataDir(), err);
  return RunHeadlessGame(options, out, err);
}

}  // namespace fenomen
