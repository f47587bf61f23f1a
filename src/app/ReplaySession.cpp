/*
 * Drives a headless engine through a recorded session. RestoreSave comes before the driver exists;
 * Start then swaps in the recorded clock and builds the first scene, and Play needs the clock that
 * Start made. Each frame queues its input, steps the driver and performs what was done before the
 * next frame. Mismatches are gathered in divergences_ and do not stop the replay.
 */
#include "app/ReplaySession.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "app/RecordedSession.h"
#include "app/SaveTool.h"
#include "game/GameSetup.h"
#include "platform/core/FixedClock.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/InputField.h"
#include "platform/core/ReplayClock.h"
#include "platform/services/DialogReview.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/RecordingReview.h"

namespace fenomen {

ReplaySession::ReplaySession(HeadlessDriver& driver, const RecordedSession& session)
    : driver_(driver), session_(session) {}

// The driver outlives this object, so its own clock and review are put back before ours are
// destroyed, but only where ours are still the ones in use.
ReplaySession::~ReplaySession() {
  PlatformServices& services = driver_.GetEngine().Services();
  if (clock_ != nullptr && &services.Clock() == clock_.get()) services.SetClock(&driver_.Clock());
  if (review_ != nullptr && &services.Review() == review_.get())
    services.SetReview(&driver_.Review());
}

bool ReplaySession::RestoreSave(const nlohmann::json& save, const std::filesystem::path& dataDir,
                                std::string& error) {
  if (!save.contains("keys") || save["keys"].empty()) return true;  // a first run
  // Import takes a file, so the save passes through one in the data folder, removed again whether
  // or not the import works.
  const auto file = dataDir / "recorded-save.json";
  {
    // The enclosing block closes the stream, so the whole text is in the file before Import reads
    // it.
    std::ofstream out(file, std::ios::trunc);
    out << save.dump() << "\n";
    if (!out) {
      error = "cannot write " + file.string();
      return false;
    }
  }
  std::ostringstream messages;
  const int code = SaveTool::Import(dataDir, file, messages);
  std::error_code ec;
  std::filesystem::remove(file, ec);
  if (code != 0) {
    error = "the recorded saved state does not import: " + messages.str();
    return false;
  }
  return true;
}

bool ReplaySession::Start(std::string& error) {
  Engine& engine = driver_.GetEngine();
  // Plugged in before the game is set up, so that readings taken while the first scene is built
  // also come from the recording.
  clock_ = std::make_unique<ReplayClock>(session_.clock);
  engine.Services().SetClock(clock_.get());
  if (session_.frontEnd == "window") {
    review_ = std::make_unique<DialogReview>(engine);
    engine.Services().SetReview(review_.get());
  }
  SetUpGame(engine, session_.dev);
  if (!driver_.Start(0)) {
    error = "the first scene could not be loaded";
    return false;
  }
  return true;
}

// An action that is neither a tap nor an enter is typing. Only typing is checked: a field that is
// missing or refuses the text is noted, and the next action still runs.
void ReplaySession::Act(const std::vector<RecordedAction>& actions) {
  Engine& engine = driver_.GetEngine();
  for (const RecordedAction& a : actions) {
    if (a.isTap) {
      engine.GetInput().TapNow(a.point);
      continue;
    }
    if (a.isEnter) {
      engine.GetInput().PressEnter();
      continue;
    }
    ViewObject* object = a.field.Find(engine);
    InputField* field = object != nullptr ? object->Get<InputField>() : nullptr;
    if (field == nullptr || !engine.GetInput().TypeInto(*field, a.text)) {
      divergences_.push_back(
          fmt::format("after frame {}: the field typed into is not there", played_));
    }
  }
}

void ReplaySession::Play(FrameDrawer* drawer, std::uint64_t drawAt) {
  Engine& engine = driver_.GetEngine();
  Act(session_.beforeFirstFrame);
  for (const RecordedFrame& frame : session_.frames) {
    for (const Input::Event& e : frame.queued)
      engine.GetInput().Queue(e);
    // played_ counts finished frames, so this one is played_ + 1: drawAt 3 matches when played_ is
    // 2, and 0 never matches. The drawer is set for that single step.
    const bool draw = drawer != nullptr && played_ + 1 == drawAt;
    if (draw) engine.SetDrawer(drawer);
    driver_.StepFrame(frame.seconds);
    if (draw) engine.SetDrawer(nullptr);
    ++played_;
    Act(frame.after);
  }
  if (session_.quit) engine.Quit();
  // Counted after the quit, so readings made while quitting are included. With 10 readings
  // recorded and 8 asked for, 2 are left unread.
  if (clock_->Overruns() > 0) {
    divergences_.push_back(
        fmt::format("the game read the clock {} times more than recorded", clock_->Overruns()));
  }
  if (clock_->Unread() > 0) {
    divergences_.push_back(
        fmt::format("{} recorded clock readings were never asked for", clock_->Unread()));
  }
}

}  // namespace fenomen
