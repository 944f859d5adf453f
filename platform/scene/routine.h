// Stepped routines and the waits they yield.
//
// IRoutine is the hand-written form (step, current, reset, dispose); Routine
// is a C++20 coroutine that presents the same interface:
//
//   Routine Fade() {
//     while (alpha > 0) { alpha -= 0.1f; co_yield nullptr; }   // next frame
//     co_yield WaitForSeconds(1.0f);
//     co_yield Other();                                        // nested routine
//   }
//
// The scheduler steps a started routine at once, then resumes it when its
// yielded wait is over:
//   nullptr                 the next frame, after the frame ticks
//   WaitForSeconds          that many seconds of scaled time have passed
//   WaitForSecondsRealtime  that many seconds of real time have passed
//   WaitForEndOfFrame       after the frame it was yielded in has been rendered
//   WaitWhile / WaitUntil   checked every frame after the frame ticks
//   a nested routine        stepped at once; the parent resumes when it ends
//   any CustomWait          KeepWaiting() checked every frame
#pragma once

#include "platform/base/object.h"

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's standard library (emscripten's libc++ 13) has the
// coroutine types only in std::experimental, where the compiler looks too.
#include <experimental/coroutine>
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

namespace coro {
#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::suspend_always;
#else
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
#endif
}  // namespace coro

// Anything a routine may yield.
class Yieldable {
 public:
  virtual ~Yieldable() = default;
};
using YieldValue = std::shared_ptr<Yieldable>;

class IRoutine : public Yieldable {
 public:
  // Advances to the next wait; false once the routine has finished.
  virtual bool Step() = 0;
  // The wait last yielded (nullptr for "next frame" or before the first step).
  virtual YieldValue Current() const = 0;
  virtual void Reset() = 0;
  virtual void Dispose() = 0;
};

class WaitForSeconds final : public Yieldable {
 public:
  explicit WaitForSeconds(float duration) : seconds(duration) {}
  float seconds;
};

class WaitForSecondsRealtime final : public Yieldable {
 public:
  explicit WaitForSecondsRealtime(float duration) : seconds(duration) {}
  float seconds;
};

class WaitForEndOfFrame final : public Yieldable {};

// A wait of its own kind: the scheduler resumes the routine once KeepWaiting
// returns false (checked once per frame, first in the frame after the yield).
class CustomWait : public Yieldable {
 public:
  virtual bool KeepWaiting() = 0;
};

class WaitWhile final : public CustomWait {
 public:
  explicit WaitWhile(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  bool KeepWaiting() override { return predicate_ && predicate_(); }

 private:
  std::function<bool()> predicate_;
};

class WaitUntil final : public CustomWait {
 public:
  explicit WaitUntil(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  bool KeepWaiting() override { return predicate_ && !predicate_(); }

 private:
  std::function<bool()> predicate_;
};

// Shorthands for co_yield.
inline YieldValue Seconds(float seconds) { return std::make_shared<WaitForSeconds>(seconds); }
inline YieldValue RealSeconds(float seconds) { return std::make_shared<WaitForSecondsRealtime>(seconds); }
inline YieldValue EndOfFrame() { return std::make_shared<WaitForEndOfFrame>(); }
inline YieldValue While(std::function<bool()> p) { return std::make_shared<WaitWhile>(std::move(p)); }
inline YieldValue Until(std::function<bool()> p) { return std::make_shared<WaitUntil>(std::move(p)); }

// A coroutine routine. Move-only; exceptions thrown by the body are captured
// and rethrown from Step().
class Routine final : public IRoutine {
 public:
  struct promise_type {
    YieldValue current;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    coro::suspend_always yield_value(YieldValue value) {
      current = std::move(value);
      return {};
    }
    coro::suspend_always yield_value(std::nullptr_t) {
      current = nullptr;
      return {};
    }
    coro::suspend_always yield_value(Routine&& nested) {
      current = std::make_shared<Routine>(std::move(nested));
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Dispose();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() override { Dispose(); }

  bool Step() override;
  YieldValue Current() const override { return handle_ ? handle_.promise().current : nullptr; }
  // Coroutines cannot rewind.
  void Reset() override;
  void Dispose() override;
  bool Done() const { return !handle_ || handle_.done(); }

 private:
  explicit Routine(coro::coroutine_handle<promise_type> handle) : handle_(handle) {}
  coro::coroutine_handle<promise_type> handle_;
};

// Identifies a started routine, for StopRoutine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::uint64_t id) : id_(id) {}
  bool IsSet() const { return id_ != 0; }
  std::uint64_t Id() const { return id_; }

 private:
  std::uint64_t id_ = 0;
};

}  // namespace platform
