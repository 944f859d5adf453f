/*
 * Adds up the scaled time of each frame waited and ends the wait once that sum exceeds the bound.
 */
#include "game/content_wait.h"

#include "platform/scene/scene.h"
#include "platform/scene/time.h"

#include <fmt/format.h>

#include <utility>

ContentWait::ContentWait(const platform::Component& owner, std::string field, std::string awaited)
    : owner_(owner), field_(std::move(field)), awaited_(std::move(awaited)) {}

bool ContentWait::Before(bool reached) {
  if (reached) return false;
  // Tested after `reached`, so content that arrives just as the time runs out is not logged.
  if (waited_ > kMaxSeconds) {
    platform::LogMissing(owner_, field_, fmt::format("waited {} s for {}; going on without it", kMaxSeconds, awaited_));
    return false;
  }
  waited_ += platform::Time::DeltaTime();
  return true;
}
