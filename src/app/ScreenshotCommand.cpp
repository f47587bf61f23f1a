#include "app/ScreenshotCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/AppOptions.h"
#include "app/RealTimeStart.h"
#include "app/UnsavedReport.h"
#include "economy/GoldManager.h"
#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "house/HouseManager.h"
#include "house/HouseScreen.h"
#include "level/LevelChoice.h"
#include "level/LevelSceneHook.h"
#include "level/LiveManager.h"
#include "platform/core/Button.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Input.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneList.h"
#include "platform/core/ViewObject.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/services/Localisation.h"
#include "platform/services/PlatformServices.h"
#include "state/Keys.h"
#include "wardrobe/CostumeTable.h"
#include "wardrobe/Heroine.h"
#include "wardrobe/LookTable.h"
#include "wardrobe/Wardrobe.h"

namespace fenomen {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kMaxSide = 8192;
// A level's start pop-ups have opened by then.
constexpr double kSettleSeconds = 0.5;
// More pop-ups than a level ever stacks.
constexpr int kMaxBackPresses = 8;

bool ParseSide(const std::string& text, int& value) {
  if (text.empty() || text.size() > 5) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= kMaxSide;
}

// A fresh folder for a throwaway save, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fenomen-shot-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The scene's index from an index or a name; -1 when the list has no such one.
int ResolveScene(const SceneList& list, const std::string& scene) {
  const bool digits = !scene.empty() && scene.size() <= 6 &&
                      scene.find_first_not_of("0123456789") == std::string::npos;
  if (digits) {
    const int index = std::stoi(scene);
    return list.At(index) != nullptr ? index : -1;
  }
  const SceneEntry* named = list.Named(scene);
  return named != nullptr ? named->index : -1;
}

// How she is to be dressed for the picture; false (with the reason in
// `err`) for a look or face the looks table does not have.
bool ChooseDress(const std::filesystem::path& assetsDir, const ScreenshotArgs& args,
                 IdleDress& dress, std::ostream& err) {
  LookTable looks;
  try {
    looks = LookTable::Load(assetsDir);
  } catch (const SceneDataError& e) {
    err << "fenomen screenshot: " << e.what() << "\n";
    return false;
  }
  dress.look = args.costume.empty() ? looks.Everyday().name : args.costume;
  if (looks.Find(dress.look) == nullptr) {
    err << "fenomen screenshot: no look \"" << dress.look << "\" (looks:";
    for (const auto& look : looks.Looks())
      err << " " << look.name;
    err << ")\n";
    return false;
  }
  if (!args.face.empty()) dress.face = args.face;
  if (!looks.HasFace(dress.face)) {
    err << "fenomen screenshot: no face \"" << dress.face << "\" (faces:";
    for (const std::string& face : looks.FaceNames())
      err << " " << face;
    err << ")\n";
    return false;
  }
  dress.pose = args.pose;
  return true;
}

// Opens the house screen as the picture asks; false (with a message) when
// the house cannot be had.
bool OpenHouse(HeadlessDriver& driver, const ScreenshotArgs& args, std::ostream& err) {
  Engine& engine = driver.GetEngine();
  if (HouseManager::instance.Get() == nullptr) {
    // A level built without the splash: the house comes as the splash brings it.
    ViewObject* root = engine.Instantiate("House", nullptr);
    if (root == nullptr) {
      err << "fenomen screenshot: the house could not be built (see the log above)\n";
      return false;
    }
    root->layer = 40;
    engine.MakePersistent(*root);
    driver.StepFrames(1);
  }
  HouseManager* house = HouseManager::instance.Get();
  if (house == nullptr) {
    err << "fenomen screenshot: the house did not start (see the log above)\n";
    return false;
  }
  house::Open(engine);
  if (args.houseView == "mansion") house->MansionOpen();
  // The deal's buttons land and the arrivals play out.
  driver.StepSeconds(1);
  if (args.houseX && house->houseContainer) {
    house->TweenAnimPause();
    house->houseContainer->localPosition.x = *args.houseX;
  }
  return true;
}

// She stands in the house in `look` (a costume or one of her default looks),
// in `pose` when it is not 0, with the strip centred on her; nothing is
// stored.
void DressHouseHeroine(HouseManager& house, const std::string& look, int pose) {
  std::vector<std::pair<std::string, Ref<ViewObject>*>> characters = {
      {"DefaultWoman", &house.defaultWoman}, {"DefaultWoman2", &house.defaultWoman2}};
  const auto costumes = wardrobe::Costumes();
  for (std::size_t i = 0; i < costumes.size(); ++i)
    characters.emplace_back(costumes[i].name, &(house.*kCostumeCharacters[i]));
  ViewObject* shown = nullptr;
  for (const auto& [name, character] : characters) {
    if (!*character) continue;
    (*character)->SetActive(name == look);
    if (name == look) shown = character->Get();
  }
  if (shown == nullptr) return;
  if (Heroine* heroine = pose > 0 ? shown->Get<Heroine>() : nullptr) heroine->Pose(pose);
  house.TweenAnimPause();
  house.WomanPosCamera(shown);
  if (house.houseContainer)
    house.houseContainer->localPosition.x = static_cast<float>(house.womanPos);
}

// The cabinet opens and its opening plays out.
bool OpenCabinet(HeadlessDriver& driver, std::ostream& err) {
  ViewObject* holder = driver.GetEngine().FindWithTag(wardrobe::kCabinetTag);
  ViewObject* cabinet = holder != nullptr ? holder->Child(wardrobe::kCabinetChild) : nullptr;
  if (cabinet == nullptr) {
    err << "fenomen screenshot: the house has no costume cabinet\n";
    return false;
  }
  cabinet->SetActive(true);
  driver.StepSeconds(0.5);
  return true;
}

// The choice button that gives the answer asked for: the side whose outcome
// is the right outfit ("Clothes") is the right one. Null when the scene has
// no level choice.
ViewObject* ChoiceButton(Engine& engine, bool right) {
  // A live stream asks its first question on its own two buttons; the one
  // that calls OpenGirlSing is the right answer.
  if (const LiveManager* live = LiveManager::instance.Get()) {
    auto callsRight = [](const Ref<ViewObject>& o) {
      const Button* b = o ? o->Get<Button>() : nullptr;
      return b != nullptr && std::any_of(b->onClick.begin(), b->onClick.end(), [](const Call& c) {
               return c.op.ends_with("OpenGirlSing");
             });
    };
    const Ref<ViewObject>& rightOne = callsRight(live->button1) ? live->button1 : live->button2;
    const Ref<ViewObject>& wrongOne = rightOne == live->button1 ? live->button2 : live->button1;
    return right ? rightOne.Get() : wrongOne.Get();
  }
  ViewObject* canvas = engine.FindPath("/Canvas");
  const LevelChoice* choice = canvas != nullptr ? canvas->Get<LevelChoice>() : nullptr;
  if (choice == nullptr) return nullptr;
  const bool rightSideIsRight = choice->rightOutcome == "Clothes";
  return engine.FindWithTag(right == rightSideIsRight ? "Right" : "Left");
}

// Closes the pop-ups on screen with the back key, one press a frame, as a
// player would before answering.
void CloseWithBack(HeadlessDriver& driver) {
  Input& input = driver.GetEngine().GetInput();
  for (int i = 0; i < kMaxBackPresses && input.BackTarget() != nullptr; ++i) {
    if (!driver.PressBack().Clicked()) break;
    driver.StepFrames(1);
  }
}

// Settles the scene, closes its pop-ups and taps the choice asked for;
// false (with the reason in `err`) when the scene has none or it is covered.
bool Answer(HeadlessDriver& driver, const ScreenshotArgs& args, std::ostream& err) {
  Engine& engine = driver.GetEngine();
  driver.StepSeconds(kSettleSeconds);
  CloseWithBack(driver);
  if (args.answer.empty()) return true;
  ViewObject* button = ChoiceButton(engine, args.answer == "right");
  if (button == nullptr) {
    err << "fenomen screenshot: --answer needs a level scene; \"" << engine.ActiveSceneName()
        << "\" has no choice to tap\n";
    return false;
  }
  const ClickResult tap = engine.GetInput().ClickObject(*button);
  if (!tap.Clicked()) {
    err << "fenomen screenshot: the " << args.answer << " choice (" << button->Path()
        << ") could not be tapped: " << ClickOutcomeName(tap.outcome);
    if (tap.blocker) err << " by " << tap.blocker->Path();
    err << "\n";
    return false;
  }
  return true;
}

// Taps each object of --tap in turn, the next once the last one's panel
// had time to open.
bool Tap(HeadlessDriver& driver, const ScreenshotArgs& args, std::ostream& err) {
  for (std::size_t i = 0; i < args.taps.size(); ++i) {
    if (i > 0) driver.StepSeconds(kSettleSeconds);
    const std::string& path = args.taps[i];
    const ClickResult tap = driver.Click(path);
    if (!tap.Clicked()) {
      err << "fenomen screenshot: --tap " << path
          << " could not be tapped: " << ClickOutcomeName(tap.outcome);
      if (tap.blocker) err << " by " << tap.blocker->Path();
      err << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParseScreenshotSize(const std::string& text, int& width, int& height) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return ParseSide(text.substr(0, x), width) && ParseSide(text.substr(x + 1), height);
}

int RunScreenshot(const AppOptions& options, const ScreenshotArgs& args, std::ostream& out,
                  std::ostream& err) {
  // Offscreen and silent unless the caller chose otherwise.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!(args.at >= 0) || args.at > 3600) {
    err << "fenomen screenshot: --at must be between 0 and 3600 seconds\n";
    return 2;
  }
  if (!args.answer.empty() && args.answer != "right" && args.answer != "wrong") {
    err << "fenomen screenshot: --answer must be right or wrong\n";
    return 2;
  }

  std::unique_ptr<ScratchFolder> scratch;
  HeadlessOptions headless;
  headless.assetsDir = options.AssetsDir();
  if (options.dataDir.empty()) {
    scratch = std::make_unique<ScratchFolder>();
    if (scratch->Path().empty()) {
      err << "fenomen screenshot: cannot make a temporary folder\n";
      return 1;
    }
    headless.dataDir = scratch->Path();
    headless.logToFile = false;
  } else {
    headless.dataDir = options.DataDir();
  }
  headless.seed = options.seedGiven ? options.seed : 1;
  headless.frameSeconds = kFrameSeconds;

  Registry registry;
  RegisterGameTypes(registry);
  HeadlessDriver driver(registry, headless);
  // The player's own save is dated truly; a throwaway one keeps the fixed
  // clock, so a run is the same every time.
  if (!options.dataDir.empty()) StartClockAtRealTime(driver);
  Engine& engine = driver.GetEngine();
  SetUpGame(engine, false);
  if (!args.language.empty()) {
    // The picture's language only: the save keeps its own.
    const std::string kept = keys::Language.Get(engine.Store());
    if (!engine.SelectLanguage(args.language)) {
      err << "fenomen screenshot: no language \"" << args.language << "\" (the game has "
          << fmt::format("{}", fmt::join(engine.Services().Languages().AvailableLanguages(), ", "))
          << ")\n";
      return 2;
    }
    keys::Language.Set(engine.Store(), kept);
  }
  if (!engine.LoadSceneList(headless.assetsDir / "scenes.json")) {
    err << "fenomen screenshot: cannot read the scene list in " << headless.assetsDir.string()
        << "\n";
    return 1;
  }
  const int index = ResolveScene(engine.Scenes(), args.scene);
  if (index < 0) {
    err << "fenomen screenshot: no scene \"" << args.scene << "\" (the list has "
        << engine.SceneCount() << ": give an index from 0 or a name)\n";
    return 2;
  }
  if (!args.costume.empty() || !args.face.empty() || args.pose != 0) {
    const SceneEntry& entry = *engine.Scenes().At(index);
    if (!entry.params.is_object() || !entry.params.contains("level")) {
      err << "fenomen screenshot: --costume, --face and --pose dress her in a level scene; \""
          << entry.name << "\" is not one\n";
      return 2;
    }
    if (args.pose < 0 || args.pose > Heroine::kPoses) {
      err << "fenomen screenshot: --pose must be 1 to " << Heroine::kPoses << "\n";
      return 2;
    }
    IdleDress dress;
    if (!ChooseDress(headless.assetsDir, args, dress, err)) return 2;
    InstallLevelSceneHook(engine.Loader(), headless.assetsDir, dress);
  }
  Screenshot shot(args.width, args.height, headless.assetsDir, engine.GetLog());
  if (!shot.Ok()) {
    err << "fenomen screenshot: cannot draw offscreen: " << shot.Error() << "\n";
    return 1;
  }
  engine.SetScreenSize({static_cast<float>(args.width), static_cast<float>(args.height)});
  if (!engine.LoadSceneNow(index)) {
    err << "fenomen screenshot: scene " << index << " could not be loaded (see the log above)\n";
    return 1;
  }
  // A scene taken on its own has no splash before it, so no wallet: the
  // level's gold would go nowhere and its card count up from below zero.
  if (GoldManager::instance.Get() == nullptr) {
    if (ViewObject* wallet = engine.CreateObject("GoldManager")) {
      wallet->Add<GoldManager>();
      engine.MakePersistent(*wallet);
    }
  }
  const bool taps = !args.taps.empty();
  if ((args.clear || !args.answer.empty() || taps) && !Answer(driver, args, err)) {
    engine.Quit();
    return 2;
  }
  if (taps && !args.answer.empty()) driver.StepSeconds(kSettleSeconds);
  if (taps && !Tap(driver, args, err)) {
    engine.Quit();
    return 2;
  }
  // Whole frames up to the time asked for; only the last one is drawn.
  const int frames = std::max(1, static_cast<int>(std::ceil(args.at / kFrameSeconds - 1e-6)));
  driver.StepFrames(frames - 1);
  if (args.house && !OpenHouse(driver, args, err)) return 1;
  if (args.house && !args.costume.empty()) {
    DressHouseHeroine(*HouseManager::instance, args.costume, args.pose);
    if (args.houseX && HouseManager::instance->houseContainer) {
      HouseManager::instance->houseContainer->localPosition.x = *args.houseX;
    }
  }
  if (args.cabinet && !OpenCabinet(driver, err)) return 1;
  engine.SetDrawer(&shot.Renderer());
  driver.StepFrames(1);
  engine.SetDrawer(nullptr);

  std::string error;
  const bool saved = shot.SavePng(args.out, error);
  engine.Quit();
  if (!saved) {
    err << "fenomen screenshot: cannot write " << args.out << ": " << error << "\n";
    return 1;
  }
  out << "wrote " << args.out << " (" << args.width << "x" << args.height << ", scene " << index
      << " " << engine.ActiveSceneName() << ", " << driver.VirtualSeconds() << " s)\n";
  return ReportUnsaved(engine.Store(), err) ? 1 : 0;
}

}  // namespace fenomen
