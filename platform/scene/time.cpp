/*
 * Advances the engine's frame times and serves them to game code. BeginFrame works out the deltas
 * and totals once, so game code reads the same values all through a frame, while
 * RealtimeSinceStartup asks the clock at every call.
 */
#include "platform/scene/time.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"

#include <algorithm>

namespace platform {

void TimeState::BeginFrame(float unscaledDelta, double realNow) {
  // A negative delta counts as 0. A 2 second stall at time scale 0.5 gives 1/3 unscaled and 1/6
  // scaled.
  unscaledDeltaTime = std::clamp(unscaledDelta, 0.0f, maximumDeltaTime);
  deltaTime = unscaledDeltaTime * timeScale;
  unscaledTime += unscaledDeltaTime;
  time += deltaTime;
  realtimeNow = realNow;
  ++frameCount;
}

namespace {
TimeState& Now() { return Engine::Current().GetTime(); }
}  // namespace

float Time::DeltaTime() { return Now().deltaTime; }
float Time::UnscaledDeltaTime() { return Now().unscaledDeltaTime; }
float Time::Elapsed() { return static_cast<float>(Now().time); }
float Time::UnscaledElapsed() { return static_cast<float>(Now().unscaledTime); }
float Time::RealtimeSinceStartup() {
  TimeState& t = Now();
  return static_cast<float>(Engine::Current().GetClock().Seconds() - t.realtimeStart);
}
std::int64_t Time::FrameCount() { return Now().frameCount; }
float Time::TimeScale() { return Now().timeScale; }
float Time::FixedDeltaTime() { return Now().fixedDeltaTime; }

void Time::SetTimeScale(float scale) {
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(scale >= 0)) {
    Log::Error("Time->SetTimeScale: the time scale [{}] must be 0 or more", scale);
    return;
  }
  // The current frame keeps its deltaTime; the new scale counts from the next BeginFrame.
  Now().timeScale = scale;
}

}  // namespace platform
