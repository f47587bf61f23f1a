/*
 * Drives coroutines from start to destruction. Start runs a routine up to its first wait; after
 * that a frame pass and a fixed-step pass wake those whose wait is over. Each entry shares a
 * RoutineWait with its chain of coroutines, which tells what is awaited and which innermost
 * coroutine to resume. Ending or stopping a routine only flags its entry; Sweep destroys flagged
 * entries, and only while no routine is running.
 */
#include "platform/core/RoutineRunner.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

RoutineRunner::~RoutineRunner() = default;

bool RoutineRunner::OwnerCanRun(const Entry& e) const {
  if (e.cancelled) return false;
  Behaviour* owner = e.owner.Get();
  return owner != nullptr && owner->GetObject().ActiveInHierarchy() &&
         !owner->GetObject().IsDestroyed();
}

RoutineHandle RoutineRunner::Start(Behaviour& owner, Routine routine, const Time& time) {
  if (!routine.Valid()) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = Ref<Behaviour>(owner);
  entry->ownerKey = &owner;
  // Read before the move below empties the routine. Awaited routines adopt this same wait, so its
  // leaf follows the innermost one.
  entry->wait = routine.Handle().promise().wait;
  entry->wait->leaf = routine.Handle();
  entry->routine = std::move(routine);
  // Entries are held by pointer, so this reference survives the vector growing when the routine
  // starts others during its first run.
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  const RoutineHandle handle{e.id};
  // Runs at once until its first wait, as a started routine does.
  Resume(e, time);
  if (running_ == 0) Sweep();
  return handle;
}

void RoutineRunner::Resume(Entry& e, const Time& time) {
  if (!OwnerCanRun(e) || e.wait->finished) {
    e.cancelled = true;
    return;
  }
  e.wait->kind = RoutineWait::Kind::None;
  ++running_;
  std::coroutine_handle<> leaf = e.wait->leaf;
  leaf.resume();
  --running_;
  // Stamp the wait with the moment it began.
  if (e.wait->kind == RoutineWait::Kind::NextFixedStep) {
    e.wait->mark = time.fixedStepCount;
  } else {
    // A wait begun in frame 7 is marked 7, so ResumeFrame passes over it until frameCount reaches
    // 8.
    e.wait->mark = time.frameCount;
  }
  if (e.wait->finished) e.cancelled = true;
}

void RoutineRunner::Stop(RoutineHandle handle) {
  for (auto& e : entries_) {
    if (e->id == handle.id) e->cancelled = true;
  }
  if (running_ == 0) Sweep();
}

void RoutineRunner::StopAll(const Behaviour& owner) {
  for (auto& e : entries_) {
    if (e->ownerKey == &owner) e->cancelled = true;
  }
  if (running_ == 0) Sweep();
}

void RoutineRunner::ResumeFixedStep(const Time& time) {
  // Index loop: routines started while resuming are appended and wait their turn.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.cancelled || e.wait->kind != RoutineWait::Kind::NextFixedStep) continue;
    if (e.wait->mark >= time.fixedStepCount) continue;
    Resume(e, time);
  }
  Sweep();
}

void RoutineRunner::ResumeFrame(const Time& time) {
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.cancelled) continue;
    RoutineWait& w = *e.wait;
    if (w.mark >= time.frameCount) continue;  // began this frame
    if (w.kind == RoutineWait::Kind::NextFrame) {
      Resume(e, time);
    } else if (w.kind == RoutineWait::Kind::Seconds) {
      // An owner found inactive here ends the routine for good; the wait is not paused.
      if (!OwnerCanRun(e)) {
        e.cancelled = true;
        continue;
      }
      w.remaining -= time.deltaTime;
      // The tolerance absorbs rounding: in double arithmetic, taking 0.1 from 1.0 ten times leaves
      // about 1.4e-16, not 0.
      if (w.remaining <= 1e-9) Resume(e, time);
    }
  }
  Sweep();
}

void RoutineRunner::Sweep() {
  if (running_ != 0) return;
  // Destroying a frame runs the destructors of its locals, which may stop
  // other routines; collect first, then destroy outside the vector.
  std::vector<std::unique_ptr<Entry>> dead;
  auto it = std::stable_partition(entries_.begin(), entries_.end(), [this](const auto& e) {
    return !e->cancelled && OwnerCanRun(*e);
  });
  for (auto d = it; d != entries_.end(); ++d)
    dead.push_back(std::move(*d));
  entries_.erase(it, entries_.end());
  // Raised so that a Stop called from those destructors only flags entries and does not start a
  // nested sweep.
  ++running_;
  dead.clear();
  --running_;
}

std::size_t RoutineRunner::Count() const {
  std::size_t n = 0;
  for (const auto& e : entries_)
    n += e->cancelled ? 0 : 1;
  return n;
}

std::size_t RoutineRunner::CountFor(const Behaviour& owner) const {
  std::size_t n = 0;
  for (const auto& e : entries_)
    n += (!e->cancelled && e->ownerKey == &owner) ? 1 : 0;
  return n;
}

}  // namespace fenomen
