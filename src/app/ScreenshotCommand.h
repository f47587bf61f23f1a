#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace fenomen {

struct AppOptions;

struct ScreenshotArgs {
  std::string scene;  // an index or a name from the scene list
  double at = 0;      // seconds of game time before the picture
  std::string out;    // the PNG to write
  int width = 1080;
  int height = 1920;
  // She wears this look in a level scene (any look of content/looks.json),
  // with this face and pose; "" / 0 keep her everyday look, face and loop.
  std::string costume;
  std::string face;
  int pose = 0;
  // The house screen over the scene: in the mansion or the home view, its
  // strip scrolled to `houseX` when given.
  bool house = false;
  std::string houseView = "mansion";
  std::optional<float> houseX;
  // The house's costume cabinet open over it.
  bool cabinet = false;
  // In a level scene: "right" or "wrong" taps that choice, "" taps none.
  // The tap comes 0.5 s into the scene, after the pop-ups in its way were
  // closed with the back key as a player would; `at` then counts from it.
  std::string answer;
  // Closes the level's pop-ups the same way without answering.
  bool clear = false;
  // Objects to tap by path ("/Canvas/Settings/Gear"), in order, after the
  // pop-ups were closed (and the answer tapped), 0.5 s apart; `at` then
  // counts from the last tap.
  std::vector<std::string> taps;
  // The picture in this language ("de"); "" keeps the save's or the
  // system's. The save's own choice is left as it is.
  std::string language;
};

// Parses "WxH" (both 1 .. 8192); false when it is not that.
bool ParseScreenshotSize(const std::string& text, int& width, int& height);

// Builds a scene offscreen, runs it at a fixed 1/60 s frame time for `at`
// seconds of game time and writes what it shows as a PNG. The same arguments
// give the same picture (seed 1 unless --seed is given). Without --data-dir
// it plays on a fresh temporary save, removed afterwards, so the player's
// own save is never touched. With a costume, face or pose she is dressed so
// in the level scene while she waits; with an answer she is pictured `at`
// seconds after it. With `house` the house screen is opened after those
// seconds (the house is brought in when the scene has none) and drawn a
// second later; with a costume she stands in the house in it (in the
// pose asked for), put on for the picture only, and the strip is centred on
// her. With `cabinet` the costume cabinet is open, as the save's costume
// states draw it. Returns the exit code.
int RunScreenshot(const AppOptions& options, const ScreenshotArgs& args, std::ostream& out,
                  std::ostream& err);

}  // namespace fenomen
