#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace fenomen {

// What a suspended routine waits for. Shared by a routine and the routines it
// awaits, so the scheduler always knows the innermost wait.
struct RoutineWait {
  enum class Kind { None, Seconds, NextFrame, NextFixedStep };
  Kind kind = Kind::None;
  double remaining = 0;          // scaled seconds left (Seconds)
  std::uint64_t mark = 0;        // frame or fixed step at which the wait began
  std::coroutine_handle<> leaf;  // the innermost suspended routine
  bool finished = false;
};

// A timed sequence owned by a behaviour: a C++20 coroutine that can
//   co_await Seconds(t)      scaled game time
//   co_await NextFrame()     the next frame
//   co_await NextFixedStep() the next fixed simulation step
//   co_await OtherRoutine()  run another routine to its end
// Start one with Behaviour::StartRoutine.
class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineWait> wait = std::make_shared<RoutineWait>();
    std::coroutine_handle<> continuation;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) {
          p.wait->leaf = p.continuation;
          return p.continuation;
        }
        p.wait->finished = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // Behaviours must not throw; a throwing routine is a programming error.
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  std::coroutine_handle<promise_type> Handle() const { return handle_; }

  // Awaiting a routine runs it inside the caller until it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <typename P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
    auto& child = handle_.promise();
    child.wait = caller.promise().wait;
    child.continuation = caller;
    child.wait->leaf = handle_;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

// Waits `seconds` of scaled game time (frozen at game speed 0).
struct Seconds {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& w = *h.promise().wait;
    w.kind = RoutineWait::Kind::Seconds;
    w.remaining = seconds;
    w.leaf = h;
    w.mark = 0;  // set by the scheduler
  }
  void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& w = *h.promise().wait;
    w.kind = RoutineWait::Kind::NextFrame;
    w.leaf = h;
  }
  void await_resume() const noexcept {}
};

// Waits until the next fixed simulation step.
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& w = *h.promise().wait;
    w.kind = RoutineWait::Kind::NextFixedStep;
    w.leaf = h;
  }
  void await_resume() const noexcept {}
};

// Names one started routine so it can be stopped; 0 is none.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace fenomen
