#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/PressFeedback.h"

namespace fenomen {

class Engine;
class InputField;
class InputRecorder;
class ViewObject;

enum class ClickOutcome {
  Clicked,          // the button's calls ran
  Focused,          // a text field took the focus
  NotFound,         // no such object (or it is destroyed)
  Inactive,         // the object or an ancestor is inactive
  NotInteractable,  // a greyed button caught the tap and did nothing
  Disabled,         // its click handling is switched off
  Blocked,          // another tap target lies above it (see `blocker`)
  NoButton,         // nothing on the object takes taps
  Missed,           // its box does not cover its own centre (zero size or scale)
};
std::string_view ClickOutcomeName(ClickOutcome outcome);

struct ClickResult {
  ClickOutcome outcome = ClickOutcome::NotFound;
  Ref<ViewObject> blocker;  // for Blocked: the target that got in the way

  bool Clicked() const { return outcome == ClickOutcome::Clicked; }
};

// Pointer and keyboard input. The front end queues events in canvas units
// (1080 x 1920, origin at the centre, y up: the same space as world
// positions); the engine delivers them at the start of each frame.
//
// Tap targets are the objects active in hierarchy that have a Button or an
// InputField, whatever the state of that component; the topmost one under the
// pointer (the last in hierarchy order, which is draw order) gets the press.
// A greyed or disabled button still catches the press and does nothing, as a
// player sees it covering what lies below. A release over the same target is
// a click; only an enabled, interactable button acts on it. A press on an
// enabled text field focuses it; any other press takes the focus away (and
// ends that field's edit). Typed text, backspace and enter go to the focused
// field.
//
// A press on a button that acts draws it pressed in until the release, when
// it springs back (PressFeedback); a listener the game sets hears of every
// click a button takes (its tap sound).
//
// The back key (Escape, a phone's back button) taps the topmost active
// BackButton's object through the same dispatch, as a tap on its centre
// would; with none on screen the back press is left to the front end (the
// desktop quits).
class Input {
 public:
  // Move is the held pointer moving (a drag); Wheel a mouse wheel turn, its
  // notches in point.y (up positive).
  enum class Kind { Down, Up, Text, Backspace, Enter, Back, Key, Move, Wheel };
  struct Event {
    Kind kind;
    Vec2 point;
    std::string text;
  };

  explicit Input(Engine& engine);
  ~Input();

  void PointerDown(Vec2 canvas);
  void PointerUp(Vec2 canvas);
  void PointerMove(Vec2 canvas);
  void Wheel(float notches);
  void TextEntered(std::string utf8);
  void KeyBackspace();
  void KeyEnter();
  void KeyBack();
  // Any other key, by name ("F1", "Escape", ...), for the game to poll.
  void KeyDown(std::string key);

  // Delivers the queued pointer and text events (start of the frame).
  void Process();
  bool HasQueued() const { return !queue_.empty(); }

  // Taps the object's world centre right now through the same hit test and
  // dispatch. A tap that would land on another target is reported as Blocked
  // and delivered to nobody, so a test never clicks something by accident.
  ClickResult ClickObject(ViewObject& object);
  // Focuses the field and types `text` as the keyboard would. False when the
  // field is inactive or disabled.
  bool TypeInto(InputField& field, std::string_view text);
  // Presses Enter right now: the focused field submits. False when no field
  // has the focus.
  bool PressEnter();
  // Presses back right now: the topmost back target's result, or NotFound
  // when there is none.
  ClickResult PressBack();
  // The object of the topmost active, enabled BackButton, or null.
  ViewObject* BackTarget() const;
  // True in the frame a queued back press found no back target.
  bool BackWentUntaken() const { return backUntaken_; }

  // True in the frame a KeyDown(key) was delivered.
  bool WasKeyPressed(std::string_view key) const;
  // The pointer while it is held down: where, and for how long (real
  // seconds, whatever the game speed); 0 when it is up.
  bool IsPointerDown() const { return pointerDown_; }
  Vec2 PointerPosition() const { return pointerAt_; }
  double PointerHeldSeconds() const;
  // Where the press being held began, and the tap target it landed on (null
  // for none, or once cancelled).
  Vec2 PressPosition() const { return pressAt_; }
  ViewObject* PressedObject() const { return pressed_.Get(); }
  // The press turned into something else (a drag): its release clicks
  // nothing.
  void CancelPress() { pressed_.Reset(); }
  // Wheel notches delivered this frame (up positive).
  float WheelThisFrame() const { return wheel_; }

  // The topmost tap target under a canvas point, or null.
  ViewObject* HitTest(Vec2 canvas) const;

  // Told right after a button's calls ran for a click (null: nobody).
  void SetClickListener(std::function<void(ViewObject&)> listener) {
    clickListener_ = std::move(listener);
  }
  // A press drawn in or a spring still moving: frames must keep coming.
  bool FeedbackBusy() const { return feedback_.Busy(); }

  // The field that gets typed text (at most one).
  InputField* Focused() const;
  void Focus(InputField& field);
  void Unfocus(InputField& field);

  // Told of every input as it is dispatched (null: nobody listens). A session
  // recording replays exactly these: the queued events at the frame that
  // delivered them, the taps and typing made at once between frames.
  void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }
  // For replays: queues an event for the next frame, or taps a canvas point
  // at once as ClickObject does once it found its target.
  void Queue(Event event);
  void TapNow(Vec2 canvas);
  static std::string_view KindName(Kind kind);
  // False for a name KindName never gives.
  static bool KindFromName(std::string_view name, Kind& kind);

 private:
  void Press(Vec2 canvas);
  void Release(Vec2 canvas);
  void DeliverText(std::string_view text);
  void DeliverBackspace();
  void DropFocus();
  // The focus moved away from `field`: its edit ends.
  void LoseFocus(InputField& field);

  Engine& engine_;
  InputRecorder* recorder_ = nullptr;
  bool delivering_ = false;  // inside Process: what it does is the queued event's doing
  std::deque<Event> queue_;
  Ref<ViewObject> pressed_;
  PressFeedback feedback_;
  std::function<void(ViewObject&)> clickListener_;
  Ref<InputField> focused_;
  // The last back target and the tree it was found in.
  mutable Ref<ViewObject> backTarget_;
  mutable std::uint64_t backTargetEpoch_ = ~std::uint64_t{0};
  std::vector<std::string> keysThisFrame_;
  bool backUntaken_ = false;
  bool pointerDown_ = false;
  Vec2 pointerAt_;
  Vec2 pressAt_;
  float wheel_ = 0;
  double pointerDownSince_ = 0;
};

}  // namespace fenomen
