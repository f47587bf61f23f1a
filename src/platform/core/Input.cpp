/*
 * Turns pointer, key and text events into button clicks, focus changes and typing. The event
 * methods only queue; Process takes the whole queue for one frame and dispatches it in order.
 * TapNow, TypeInto, PressEnter and PressBack act at once through the same press, release and focus
 * steps, so scripted and played input behave alike. The pressed object and the focused field are
 * kept as Refs and looked up again at each use, because handlers may destroy them.
 */
#include "platform/core/Input.h"

#include <algorithm>

#include <cmath>

#include "platform/core/BackButton.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/InputField.h"
#include "platform/core/InputRecorder.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

std::string_view ClickOutcomeName(ClickOutcome outcome) {
  switch (outcome) {
    case ClickOutcome::Clicked:
      return "clicked";
    case ClickOutcome::Focused:
      return "focused";
    case ClickOutcome::NotFound:
      return "not found";
    case ClickOutcome::Inactive:
      return "inactive";
    case ClickOutcome::NotInteractable:
      return "not interactable";
    case ClickOutcome::Disabled:
      return "disabled";
    case ClickOutcome::Blocked:
      return "blocked";
    case ClickOutcome::NoButton:
      return "no button";
    case ClickOutcome::Missed:
      return "missed";
  }
  return "?";
}

namespace {

// Disabled and greyed targets count too, so they still cover whatever lies beneath them.
bool IsTapTarget(const ViewObject& o) {
  return o.Get<Button>() != nullptr || o.Get<InputField>() != nullptr;
}

// The object's size box, world scale applied, around its world position.
bool Covers(const ViewObject& o, Vec2 point) {
  const Vec2 centre = o.WorldPosition();
  const Vec2 scale = o.WorldScale();
  // A mirrored object has a negative scale, hence the absolute value: width 100 at scale -1 still
  // reaches 50 to each side. A box without area covers nothing, not even its own centre.
  const float halfW = std::abs(o.size.x * scale.x) / 2;
  const float halfH = std::abs(o.size.y * scale.y) / 2;
  if (halfW <= 0 || halfH <= 0) return false;
  return std::abs(point.x - centre.x) <= halfW && std::abs(point.y - centre.y) <= halfH;
}

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {}
Input::~Input() = default;

void Input::PointerDown(Vec2 canvas) {
  queue_.push_back({Kind::Down, canvas, {}});
}
void Input::PointerUp(Vec2 canvas) {
  queue_.push_back({Kind::Up, canvas, {}});
}
void Input::PointerMove(Vec2 canvas) {
  queue_.push_back({Kind::Move, canvas, {}});
}
// The notches travel in the y of the event's point.
void Input::Wheel(float notches) {
  queue_.push_back({Kind::Wheel, {0, notches}, {}});
}
void Input::TextEntered(std::string utf8) {
  queue_.push_back({Kind::Text, {}, std::move(utf8)});
}
void Input::KeyBackspace() {
  queue_.push_back({Kind::Backspace, {}, {}});
}
void Input::KeyEnter() {
  queue_.push_back({Kind::Enter, {}, {}});
}
void Input::KeyBack() {
  queue_.push_back({Kind::Back, {}, {}});
}

void Input::Process() {
  // Events queued by a handler wait for the next frame.
  std::deque<Event> events;
  events.swap(queue_);
  // Keys and wheel describe a single frame, so they are cleared even when no event has arrived.
  keysThisFrame_.clear();
  wheel_ = 0;
  const Time& time = engine_.GetTime();
  if (recorder_ != nullptr) recorder_->FrameStarted(time.frameCount, time.unscaledDeltaTime);
  feedback_.Advance(time.unscaledDeltaTime);
  // While this is set, TapNow, TypeInto and PressEnter do not report to the recorder. Queued
  // events are recorded as they are delivered, so what they set off would otherwise be recorded a
  // second time.
  delivering_ = true;
  backUntaken_ = false;
  for (const Event& e : events) {
    if (recorder_ != nullptr) recorder_->Delivered(time.frameCount, e);
    switch (e.kind) {
      case Kind::Down:
        pointerDown_ = true;
        pointerAt_ = e.point;
        pressAt_ = e.point;
        pointerDownSince_ = engine_.GetTime().unscaledTime;
        Press(e.point);
        break;
      case Kind::Up:
        pointerDown_ = false;
        pointerAt_ = e.point;
        Release(e.point);
        break;
      case Kind::Move:
        // Moves without a press are dropped, so pointerAt_ stays where the last press or release
        // left it.
        if (pointerDown_) pointerAt_ = e.point;
        break;
      case Kind::Wheel:
        // Several wheel events in a frame add up: 1 and -3 give -2.
        wheel_ += e.point.y;
        break;
      case Kind::Key:
        keysThisFrame_.push_back(e.text);
        break;
      case Kind::Text:
        DeliverText(e.text);
        break;
      case Kind::Backspace:
        DeliverBackspace();
        break;
      case Kind::Enter:
        PressEnter();
        break;
      case Kind::Back:
        // Only a missing target leaves the press untaken; a disabled or blocked one has still used
        // it up.
        if (PressBack().outcome == ClickOutcome::NotFound) backUntaken_ = true;
        break;
    }
  }
  delivering_ = false;
}

void Input::Queue(Event event) {
  queue_.push_back(std::move(event));
}

// Presses and releases at one point without touching pointerDown_ or pointerAt_, so a pointer held
// at the time keeps its state and its held time.
void Input::TapNow(Vec2 canvas) {
  if (recorder_ != nullptr && !delivering_) {
    recorder_->TappedNow(engine_.GetTime().frameCount, canvas);
  }
  Press(canvas);
  Release(canvas);
}

std::string_view Input::KindName(Kind kind) {
  switch (kind) {
    case Kind::Down:
      return "down";
    case Kind::Up:
      return "up";
    case Kind::Text:
      return "text";
    case Kind::Backspace:
      return "backspace";
    case Kind::Enter:
      return "enter";
    case Kind::Back:
      return "back";
    case Kind::Key:
      return "key";
    case Kind::Move:
      return "move";
    case Kind::Wheel:
      return "wheel";
  }
  return "?";
}

bool Input::KindFromName(std::string_view name, Kind& kind) {
  // The reverse of KindName, found by trying each kind. A new kind has to be added both to that
  // switch and to this list, or its name will not be recognised. On failure `kind` is left
  // unchanged.
  for (const Kind k : {Kind::Down, Kind::Up, Kind::Text, Kind::Backspace, Kind::Enter, Kind::Back,
                       Kind::Key, Kind::Move, Kind::Wheel}) {
    if (KindName(k) == name) {
      kind = k;
      return true;
    }
  }
  return false;
}

void Input::KeyDown(std::string key) {
  queue_.push_back({Kind::Key, {}, std::move(key)});
}

bool Input::WasKeyPressed(std::string_view key) const {
  return std::find(keysThisFrame_.begin(), keysThisFrame_.end(), key) != keysThisFrame_.end();
}

double Input::PointerHeldSeconds() const {
  return pointerDown_ ? engine_.GetTime().unscaledTime - pointerDownSince_ : 0;
}

// Objects are visited in draw order, so a later match lies on top of an earlier one and the last
// one wins.
ViewObject* Input::HitTest(Vec2 canvas) const {
  ViewObject* top = nullptr;
  engine_.VisitDrawOrder([&](ViewObject& o) {
    if (IsTapTarget(o) && Covers(o, canvas)) top = &o;
    return true;
  });
  return top;
}

// Remembers the target for Release and settles the focus. A press on anything but an active,
// enabled field, empty space included, ends the current editing.
void Input::Press(Vec2 canvas) {
  ViewObject* target = HitTest(canvas);
  pressed_ = Ref<ViewObject>(target);
  const Button* button = target != nullptr ? target->Get<Button>() : nullptr;
  if (button != nullptr && button->IsClickable()) feedback_.Pressed(*target);
  InputField* field = target != nullptr ? target->Get<InputField>() : nullptr;
  if (field != nullptr && field->IsActiveAndEnabled()) {
    Focus(*field);
  } else {
    DropFocus();
  }
}

// A click needs the release to hit the same topmost target as the press, so sliding off a button
// cancels it. pressed_ is cleared before the click runs, so a handler that taps in turn starts
// afresh.
void Input::Release(Vec2 canvas) {
  feedback_.Released();
  ViewObject* pressed = pressed_.Get();
  pressed_.Reset();
  if (pressed == nullptr || HitTest(canvas) != pressed) return;
  if (Button* button = pressed->Get<Button>(); button != nullptr && button->IsClickable()) {
    // The click may destroy its own object; the Ref shows whether it is still there to hand to the
    // listener.
    const Ref<ViewObject> clicked(*pressed);
    button->Click();
    if (clickListener_ && clicked) clickListener_(*clicked.Get());
  }
}

// Taps the object's centre as a player would, after ruling out the cases where the tap could not
// reach it. If another target covers the centre, the outcome is Blocked and the result carries
// that target.
ClickResult Input::ClickObject(ViewObject& object) {
  if (!object.IsAlive() || object.IsDestroyed()) return {ClickOutcome::NotFound, nullptr};
  if (!object.ActiveInHierarchy()) return {ClickOutcome::Inactive, nullptr};
  const Button* button = object.Get<Button>();
  const InputField* field = object.Get<InputField>();
  if (button == nullptr && field == nullptr) return {ClickOutcome::NoButton, nullptr};

  const Vec2 centre = object.WorldPosition();
  if (!Covers(object, centre)) return {ClickOutcome::Missed, nullptr};
  ViewObject* top = HitTest(centre);
  if (top != &object) return {ClickOutcome::Blocked, Ref<ViewObject>(top)};

  // What the tap will do, read before it runs (a click may change it all).
  ClickOutcome outcome = ClickOutcome::Clicked;
  if (button != nullptr) {
    if (!button->Enabled()) {
      outcome = ClickOutcome::Disabled;
    } else if (!button->interactable) {
      outcome = ClickOutcome::NotInteractable;
    }
  } else {
    outcome = field->Enabled() ? ClickOutcome::Focused : ClickOutcome::Disabled;
  }
  // The tap is made for disabled and greyed targets too, so it can still take the focus from a
  // field being edited.
  TapNow(centre);
  return {outcome, nullptr};
}

ViewObject* Input::BackTarget() const {
  // Asked every frame (the timer pill hides under a level pop-up): the walk
  // is made again only when the tree changed.
  if (backTargetEpoch_ == engine_.HierarchyEpoch()) return backTarget_.Get();
  ViewObject* top = nullptr;
  engine_.VisitDrawOrder([&](ViewObject& o) {
    const BackButton* back = o.Get<BackButton>();
    if (back != nullptr && back->Enabled()) top = &o;
    return true;
  });
  backTarget_ = top != nullptr ? Ref<ViewObject>(*top) : Ref<ViewObject>();
  backTargetEpoch_ = engine_.HierarchyEpoch();
  return top;
}

ClickResult Input::PressBack() {
  ViewObject* target = BackTarget();
  if (target == nullptr) return {ClickOutcome::NotFound, nullptr};
  // A greyed or covered target swallows the back press, as it would a tap.
  const ClickResult result = ClickObject(*target);
  // This outcome is returned before any tap is made, so no handler has run and target can still be
  // used for the message.
  if (result.outcome == ClickOutcome::NoButton) {
    engine_.GetLog().Warning("back: {} has a BackButton but no Button", target->Path());
  }
  return result;
}

bool Input::TypeInto(InputField& field, std::string_view text) {
  if (!field.IsActiveAndEnabled()) return false;
  if (recorder_ != nullptr && !delivering_) {
    recorder_->TypedNow(engine_.GetTime().frameCount, field, text);
  }
  // Takes the focus first, as a tap on the field would, because DeliverText writes to whichever
  // field is focused.
  Focus(field);
  DeliverText(text);
  return true;
}

// The Ref alone is not enough: a field whose flag was cleared, or that was hidden or disabled
// while focused, gets no more text.
InputField* Input::Focused() const {
  InputField* field = focused_.Get();
  return field != nullptr && field->focused && field->IsActiveAndEnabled() ? field : nullptr;
}

void Input::Focus(InputField& field) {
  if (!field.IsActiveAndEnabled()) return;
  InputField* previous = focused_.Get();
  // The new field is settled before the old one is told, so the old field's EndEdit already sees
  // the new focus. Focusing the same field again ends nothing.
  focused_ = Ref<InputField>(field);
  field.focused = true;
  if (previous != nullptr && previous != &field) LoseFocus(*previous);
}

// Gives up the focus without calling EndEdit, unlike LoseFocus.
void Input::Unfocus(InputField& field) {
  if (focused_.Get() == &field) focused_.Reset();
  field.focused = false;
}

void Input::DropFocus() {
  InputField* previous = focused_.Get();
  focused_.Reset();
  if (previous != nullptr) LoseFocus(*previous);
}

void Input::LoseFocus(InputField& field) {
  // A field that had already given up its focus is not ended a second time.
  const bool wasEditing = field.focused;
  field.focused = false;
  // Runs once the new focus is settled, so its calls may move it again.
  if (wasEditing && field.IsActiveAndEnabled()) field.EndEdit();
}

void Input::DeliverText(std::string_view text) {
  if (InputField* field = Focused()) field->InsertText(text);
}

void Input::DeliverBackspace() {
  if (InputField* field = Focused()) field->Backspace();
}

bool Input::PressEnter() {
  InputField* field = Focused();
  if (field == nullptr) return false;
  // Recorded only when a field takes the key, and before Submit, so the entry precedes whatever
  // the submit sets off.
  if (recorder_ != nullptr && !delivering_) recorder_->EnteredNow(engine_.GetTime().frameCount);
  field->Submit();
  return true;
}

}  // namespace fenomen
