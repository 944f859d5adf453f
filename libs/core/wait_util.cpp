#include "libs/core/wait_util.h"

#include <cmath>

namespace Brenn::Core {

namespace detail {

namespace {
float Seconds(float time) { return std::isnan(time) ? 0.0f : time; }
}  // namespace

void WaitRoutine::Reset() { throw platform::NotSupportedError("WaitUtil: a wait routine cannot be reset"); }

bool WaitForTimeRoutine::Step() {
  return StepOnce([this] { return std::make_shared<platform::WaitForSeconds>(Seconds(time_)); });
}

bool WaitForRealTimeRoutine::Step() {
  return StepOnce([this] { return std::make_shared<platform::WaitForSecondsRealtime>(Seconds(time_)); });
}

bool WaitWhileRoutine::Step() {
  return StepOnce([this] { return std::make_shared<platform::WaitWhile>(predicate_); });
}

bool WaitUntilRoutine::Step() {
  return StepOnce([this] { return std::make_shared<platform::WaitUntil>(predicate_); });
}

bool WaitForYieldRoutine::Step() {
  return StepOnce([this] { return yielded_; });
}

bool WaitForFrameRoutine::Step() {
  if (state_ != 0 && state_ != 1) return false;
  // The count is tested before it is taken down: N > 0 yields N waits.
  const std::int32_t remaining = frameCount_;
  state_ = -1;
  if (remaining > 0) {
    frameCount_ = remaining - 1;
    current_ = std::make_shared<platform::WaitForEndOfFrame>();
    state_ = 1;
    return true;
  }
  RunAction();
  return false;
}

}  // namespace detail

WaitUtil::Routine WaitUtil::WaitForTime(float time, Action action) {
  return std::make_shared<detail::WaitForTimeRoutine>(time, std::move(action));
}

WaitUtil::Routine WaitUtil::WaitForRealTime(float time, Action action) {
  return std::make_shared<detail::WaitForRealTimeRoutine>(time, std::move(action));
}

WaitUtil::Routine WaitUtil::WaitForFrame(std::int32_t frameCount, Action action) {
  return std::make_shared<detail::WaitForFrameRoutine>(frameCount, std::move(action));
}

WaitUtil::Routine WaitUtil::WaitWhile(Predicate predicate, Action action) {
  return std::make_shared<detail::WaitWhileRoutine>(std::move(predicate), std::move(action));
}

WaitUtil::Routine WaitUtil::WaitUntil(Predicate predicate, Action action) {
  return std::make_shared<detail::WaitUntilRoutine>(std::move(predicate), std::move(action));
}

WaitUtil::Routine WaitUtil::WaitForYield(std::shared_ptr<platform::IRoutine> enumerator, Action action) {
  return std::make_shared<detail::WaitForYieldRoutine>(std::move(enumerator), std::move(action));
}

WaitUtil::Routine WaitUtil::WaitForYield(platform::Routine enumerator, Action action) {
  return WaitForYield(std::make_shared<platform::Routine>(std::move(enumerator)), std::move(action));
}

WaitUtil::Routine WaitUtil::WaitForYield(platform::YieldValue yieldInst, Action action) {
  return std::make_shared<detail::WaitForYieldRoutine>(std::move(yieldInst), std::move(action));
}

}  // namespace Brenn::Core
