#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace fenomen {

class Behaviour;
struct Time;

// Schedules the routines of every behaviour. A routine is resumed only while
// its owner is alive and active in hierarchy; it is destroyed (its locals
// with it) when the owner is deactivated or destroyed, never while it runs.
class RoutineRunner {
 public:
  RoutineRunner() = default;
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  RoutineHandle Start(Behaviour& owner, Routine routine, const Time& time);
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour& owner);

  // Resumes routines waiting for this fixed step.
  void ResumeFixedStep(const Time& time);
  // Resumes routines waiting for this frame or whose seconds have run out.
  void ResumeFrame(const Time& time);

  std::size_t Count() const;
  std::size_t CountFor(const Behaviour& owner) const;

 private:
  struct Entry {
    std::uint64_t id = 0;
    Ref<Behaviour> owner;
    const Behaviour* ownerKey = nullptr;
    Routine routine;
    std::shared_ptr<RoutineWait> wait;
    bool cancelled = false;
  };
  bool OwnerCanRun(const Entry& e) const;
  void Resume(Entry& e, const Time& time);
  void Sweep();

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 1;
  int running_ = 0;  // nesting depth of Resume calls
};

}  // namespace fenomen
