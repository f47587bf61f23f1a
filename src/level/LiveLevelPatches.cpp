/*
 * Rewrites a level scene's JSON so that it plays as a live stream. PatchLiveLevel edits the canvas
 * patches in place, gathers the stream's own patches in a separate set, and adds that set to the
 * document as one new object. Each question is wired from the table: whichever side is right
 * decides which button calls which operation of LiveManager and which state shows which choice.
 */
#include "level/LiveLevelPatches.h"

#include <fmt/format.h>

#include <string>

namespace fenomen {

namespace {

constexpr const char* kTemplate = "LiveStream";
// The path the buttons' calls go to; it has to match the name PatchLiveLevel gives the added
// object.
constexpr const char* kManager = "/LiveStream";
// Around the phone, and the phone itself.
constexpr const char* kSurround = "#24123a";
constexpr const char* kPhone = "#111111";

// Two calls per click, listed in this order: the sound and vibration, then the outcome.
nlohmann::json Calls(const char* outcome) {
  return nlohmann::json::array(
      {{{"target", kManager}, {"op", "LiveManager.VibrateAndPop"}},
       {{"target", kManager}, {"op", std::string("LiveManager.") + outcome}}});
}

// A choice of the table with the id of its label.
struct IdChoice {
  // Only a reference, so the table row must outlive this; the id is a copy of its own.
  const LevelContent::Choice& choice;
  std::string id;
};

void PatchAnswer(nlohmann::json& set, const std::string& button, const IdChoice& c,
                 const char* outcome) {
  set[button + "/Emoji"]["Image"]["sprite"] = "emoji:" + c.choice.emoji;
  PatchLevelText(set, button + "/Label", c.id, c.choice.label);
  set[button]["Button"]["onClick"] = Calls(outcome);
}

void PatchState(nlohmann::json& set, const std::string& state, const IdChoice& c) {
  set["States/" + state + "/Prop"]["Image"]["sprite"] = "emoji:" + c.choice.emoji;
  PatchLevelText(set, "States/" + state + "/Caption", c.id, c.choice.label);
}

// One question: its two buttons, and what she does after each answer.
void PatchQuestion(nlohmann::json& set, const char* leftButton, const char* rightButton,
                   const IdChoice& left, const IdChoice& right, bool rightSideIsRight,
                   const char* rightOutcome, const char* wrongOutcome, const char* rightState,
                   const char* wrongState) {
  const std::string leftPath = std::string("Answers/") + leftButton;
  const std::string rightPath = std::string("Answers/") + rightButton;
  // With rightSideIsRight true in the first question, Button1 (left) calls OpenMakeup, Button2
  // calls OpenGirlSing, state Sing shows the right-hand choice and Makeup the left-hand one.
  PatchAnswer(set, leftPath, left, rightSideIsRight ? wrongOutcome : rightOutcome);
  PatchAnswer(set, rightPath, right, rightSideIsRight ? rightOutcome : wrongOutcome);
  PatchState(set, rightState, rightSideIsRight ? right : left);
  PatchState(set, wrongState, rightSideIsRight ? left : right);
}

}  // namespace

void PatchLevelText(nlohmann::json& set, const std::string& path, const std::string& id,
                    const std::string& english) {
  // The entry is made if it isn't there, and other patches under the same path stay.
  nlohmann::json& text = set[path]["Text"];
  text["text"] = english;
  text["textId"] = id;
}

void PatchLiveLevel(const LevelContent::Row& row, nlohmann::json& canvasSet,
                    nlohmann::json& document) {
  // The row has to have `live`; nothing here checks it.
  const LevelContent::Live& live = *row.live;

  // The stream takes the level's own controls' place. The choice buttons
  // stay on stage (the level manager finds them by tag), shrunk to nothing.
  canvasSet["GameUIHolder/ChoiceArea"]["scale"] = {0, 0};
  canvasSet["GameUIHolder/TopBar/SituationCard"]["active"] = false;
  canvasSet["GameUIHolder/TopBar/SituationShadow"]["active"] = false;
  // The backdrop's two glows become the phone and its screen; she streams in
  // her outfit.
  canvasSet[""]["Image"]["color"] = kSurround;
  canvasSet["Backdrop/GlowTop"] = {
      {"pos", {0, -45}},
      {"size", {1020, 1580}},
      {"Image", {{"sprite", "rounded"}, {"cornerRadius", 90}, {"color", kPhone}}}};
  // The screen is 40 smaller each way than the phone, which leaves a rim of 20 all round; the
  // corner radius drops by the same 20, from 90 to 70, so the curves run parallel.
  canvasSet["Backdrop/GlowBottom"] = {
      {"pos", {0, -45}},
      {"size", {980, 1540}},
      {"Image", {{"sprite", "rounded"}, {"cornerRadius", 70}, {"color", row.background}}}};
  canvasSet["Stage/Girl/Idle"]["active"] = false;
  canvasSet["Stage/Girl/Clothes"]["active"] = true;

  nlohmann::json set = nlohmann::json::object();
  set["Rival/Face"]["Image"]["sprite"] = "emoji:" + live.rivalEmoji;
  set["Rival/Handle"]["Text"]["text"] = live.rivalHandle;
  set["Results/LoseGirl/Label"]["Text"]["textId"] = "live.rival_won";
  set["Results/LoseGirl/Label"]["Text"]["args"] = {{"handle", live.rivalHandle}};
  // For level 12 the ids run from "level.12.situation" to "level.12.second.right".
  const std::string id = fmt::format("level.{}.", row.level);
  PatchLevelText(set, "Question/Prompt1", id + "situation", row.situation);
  PatchLevelText(set, "Question/Prompt2", id + "second.situation", live.secondSituation);
  PatchQuestion(set, "Button1", "Button2", {row.left, id + "left"}, {row.right, id + "right"},
                row.rightSideIsRight, "OpenGirlSing", "OpenMakeup", "Sing", "Makeup");
  PatchQuestion(set, "Button3", "Button4", {live.secondLeft, id + "second.left"},
                {live.secondRight, id + "second.right"}, live.secondRightSideIsRight, "GirlMaid",
                "OpenEat", "Maid", "Eat");
  // `set` is copied here, so each patch has to be in it by now.
  document["objects"].push_back({{"template", kTemplate}, {"name", "LiveStream"}, {"set", set}});
}

}  // namespace fenomen
