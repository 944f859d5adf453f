/*
 * Runs a coroutine from one yield to the next and frees its frame on disposal.
 */
#include "platform/scene/routine.h"

namespace platform {

bool Routine::Step() {
  if (Done()) return false;
  handle_.promise().current = nullptr;
  handle_.resume();
  // Taking the exception out of the promise means it is thrown once; the finished coroutine then
  // just returns false.
  if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
  return !handle_.done();
}

void Routine::Reset() { throw NotSupportedError("Routine->Reset: a coroutine routine cannot be reset"); }

void Routine::Dispose() {
  if (handle_) {
    handle_.destroy();
    handle_ = {};
  }
}

}  // namespace platform
