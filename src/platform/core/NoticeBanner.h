#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

class Engine;

// Short messages the engine itself has for the player ("Progress can't be
// saved right now: the disk is full."). Each goes to stderr as one line, for
// runs without a window, and shows for a few seconds as a banner over the top
// of the screen: a copy of the "NoticeBanner" template on a high layer, kept
// across scene loads. The banner holds no button, so taps reach what lies
// below, and it sits clear of the choice buttons at the bottom.
class NoticeBanner {
 public:
  static constexpr const char* kTemplate = "NoticeBanner";
  static constexpr int kLayer = 2000;
  static constexpr double kSeconds = 6;

  explicit NoticeBanner(Engine& engine) : engine_(engine) {}

  // A newer notice takes the place of one still showing. The banner shows
  // `textId` in the player's language when there is one; stderr and
  // Shown() keep the English `text`.
  void Show(const std::string& text, const std::string& textId = {},
            const nlohmann::json& args = nlohmann::json::object());
  // Takes the banner down once its time (unscaled: a frozen game still
  // counts) is up. Called once a frame.
  void Update(double unscaledSeconds);

  // Every notice shown, oldest first.
  const std::vector<std::string>& Shown() const { return shown_; }
  // The banner on screen, or null.
  ViewObject* Banner() const { return banner_.Get(); }
  // Where the one line goes (stderr unless a test says otherwise).
  void SetEcho(std::FILE* file) { echo_ = file; }

 private:
  Engine& engine_;
  std::vector<std::string> shown_;
  Ref<ViewObject> banner_;
  double hideAt_ = -1;  // unscaled seconds; < 0 until the first frame after Show
  std::FILE* echo_ = stderr;
};

}  // namespace fenomen
