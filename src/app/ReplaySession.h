#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fenomen {

class DialogReview;
class FrameDrawer;
class HeadlessDriver;
class ReplayClock;
struct RecordedAction;
struct RecordedSession;

// Plays a recorded session again on a headless driver: the same seed, the
// saved state it started from, every frame at its recorded length with the
// input it delivered, the taps and typing made between frames, and the
// recorded clock readings in their order. A window session gets the
// window's review flow (the rating dialog), since its taps reach that dialog.
class ReplaySession {
 public:
  ReplaySession(HeadlessDriver& driver, const RecordedSession& session);
  // Unplugs the recorded clock and the review flow.
  ~ReplaySession();
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  // Puts the recorded saved state into an empty data folder (before the
  // driver that plays it is made). False, with `error`, when it cannot.
  static bool RestoreSave(const nlohmann::json& save, const std::filesystem::path& dataDir,
                          std::string& error);

  // Plugs the services in, sets the game up and builds the first scene.
  bool Start(std::string& error);
  // Plays every recorded frame, then the quit if the session quit. With a
  // drawer, frame `drawAt` (from 1) is drawn into it.
  void Play(FrameDrawer* drawer = nullptr, std::uint64_t drawAt = 0);

  std::uint64_t FramesPlayed() const { return played_; }
  // Where the replay left what was recorded (empty: it did not).
  const std::vector<std::string>& Divergences() const { return divergences_; }

 private:
  void Act(const std::vector<RecordedAction>& actions);

  HeadlessDriver& driver_;
  const RecordedSession& session_;
  std::unique_ptr<ReplayClock> clock_;
  std::unique_ptr<DialogReview> review_;
  std::uint64_t played_ = 0;
  std::vector<std::string> divergences_;
};

}  // namespace fenomen
