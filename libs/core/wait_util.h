// WaitUtil: a wait and a follow-up callback packed into a ready-made stepped
// routine. A wait function only makes the routine; the caller starts it like
// any routine of its own (Behaviour::StartRoutine), and it ends with its
// component as routines do.
//
//   StartRoutine(WaitUtil::WaitForTime(1.5f, [this] { Open(); }));
//
// Each routine is a hand-written state machine: the first step (taken when
// the routine is started) yields the wait, made at that moment, so time is
// measured from the start and not from the call; the step after the wait
// runs the callback and ends. WaitForFrame yields one end-of-frame wait per
// counted frame: started during frame F, WaitForFrame(1, a) runs `a` at the
// end of frame F itself, and a count of 0 or less runs it on the first step
// without yielding. A finished routine stays finished; Reset() raises the
// engine's not-supported error. An empty callback is skipped; an exception
// from the callback leaves the step (the routine counts as finished).
//
// A time that is not a number waits as 0 would: a wait that could never end
// would silently keep its callback from ever running.
#pragma once

#include "platform/scene/routine.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>

namespace Brenn::Core {

class WaitUtil {
 public:
  using Action = std::function<void()>;
  using Predicate = std::function<bool()>;
  using Routine = std::shared_ptr<platform::IRoutine>;

  // Seconds of scaled game time (they follow the time scale).
  static Routine WaitForTime(float time, Action action = {});
  // Seconds of real time (not affected by the time scale).
  static Routine WaitForRealTime(float time, Action action = {});
  static Routine WaitForFrame(std::int32_t frameCount, Action action = {});
  // Once the predicate gives false.
  static Routine WaitWhile(Predicate predicate, Action action = {});
  // Once the predicate gives true.
  static Routine WaitUntil(Predicate predicate, Action action = {});
  // Once the routine, run as a nested routine, has finished.
  static Routine WaitForYield(std::shared_ptr<platform::IRoutine> enumerator, Action action = {});
  static Routine WaitForYield(platform::Routine enumerator, Action action = {});
  // Once the engine's wait is over.
  static Routine WaitForYield(platform::YieldValue yieldInst, Action action = {});
  // A routine or wait of a derived type, told apart at compile time.
  template <typename T>
  requires(!std::same_as<T, platform::IRoutine> && !std::same_as<T, platform::Yieldable>) static Routine
      WaitForYield(std::shared_ptr<T> value, Action action = {}) {
    if constexpr (std::derived_from<T, platform::IRoutine>) {
      return WaitForYield(std::shared_ptr<platform::IRoutine>(std::move(value)), std::move(action));
    } else {
      return WaitForYield(platform::YieldValue(std::move(value)), std::move(action));
    }
  }
};

namespace detail {

// What every wait routine holds: its step state (0 not yet stepped, 1 waiting
// to be resumed, -1 finished, also while a step runs), the wait last yielded
// and the callback.
class WaitRoutine : public platform::IRoutine {
 public:
  platform::YieldValue Current() const override { return current_; }
  void Reset() override;
  void Dispose() override {}

 protected:
  explicit WaitRoutine(WaitUtil::Action action) : action_(std::move(action)) {}
  // The two steps of a routine that yields one wait, made by `makeWait`.
  template <typename MakeWait>
  bool StepOnce(MakeWait makeWait) {
    if (state_ == 0) {
      state_ = -1;
      current_ = makeWait();
      state_ = 1;
      return true;
    }
    if (state_ == 1) {
      state_ = -1;
      RunAction();
    }
    return false;
  }
  void RunAction() const {
    if (action_) action_();
  }

  std::int32_t state_ = 0;
  platform::YieldValue current_;

 private:
  WaitUtil::Action action_;
};

class WaitForTimeRoutine final : public WaitRoutine {
 public:
  WaitForTimeRoutine(float time, WaitUtil::Action action) : WaitRoutine(std::move(action)), time_(time) {}
  bool Step() override;

 private:
  float time_;
};

class WaitForRealTimeRoutine final : public WaitRoutine {
 public:
  WaitForRealTimeRoutine(float time, WaitUtil::Action action) : WaitRoutine(std::move(action)), time_(time) {}
  bool Step() override;

 private:
  float time_;
};

class WaitForFrameRoutine final : public WaitRoutine {
 public:
  WaitForFrameRoutine(std::int32_t frameCount, WaitUtil::Action action)
      : WaitRoutine(std::move(action)), frameCount_(frameCount) {}
  bool Step() override;

 private:
  std::int32_t frameCount_;  // the frames still to wait
};

class WaitWhileRoutine final : public WaitRoutine {
 public:
  WaitWhileRoutine(WaitUtil::Predicate predicate, WaitUtil::Action action)
      : WaitRoutine(std::move(action)), predicate_(std::move(predicate)) {}
  bool Step() override;

 private:
  WaitUtil::Predicate predicate_;
};

class WaitUntilRoutine final : public WaitRoutine {
 public:
  WaitUntilRoutine(WaitUtil::Predicate predicate, WaitUtil::Action action)
      : WaitRoutine(std::move(action)), predicate_(std::move(predicate)) {}
  bool Step() override;

 private:
  WaitUtil::Predicate predicate_;
};

// Yields what it was given, as it is: a nested routine or an engine wait.
class WaitForYieldRoutine final : public WaitRoutine {
 public:
  WaitForYieldRoutine(platform::YieldValue yielded, WaitUtil::Action action)
      : WaitRoutine(std::move(action)), yielded_(std::move(yielded)) {}
  bool Step() override;

 private:
  platform::YieldValue yielded_;
};

}  // namespace detail

}  // namespace Brenn::Core
