// Game time. Scaled time follows the time scale (0 pauses it); unscaled time
// and real time do not. The clock is injectable: tests step the engine with a
// fixed delta on a ManualClock and are deterministic.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary origin, never decreasing.
  virtual double Seconds() const = 0;
};

class SystemClock final : public Clock {
 public:
  double Seconds() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

class ManualClock final : public Clock {
 public:
  double Seconds() const override { return seconds_; }
  void Advance(double seconds) { seconds_ += seconds; }

 private:
  double seconds_ = 0;
};

// The time state of one engine, advanced once per frame.
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double realtimeStart = 0;
  double realtimeNow = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  // A long stall (a breakpoint, a slow load) counts as at most this much.
  float maximumDeltaTime = 1.0f / 3.0f;
  std::int64_t frameCount = 0;

  void BeginFrame(float unscaledDelta, double realNow);
};

// Read access to the current engine's time, for game code.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  // Scaled seconds since the engine started.
  static float Elapsed();
  static float UnscaledElapsed();
  static float RealtimeSinceStartup();
  static std::int64_t FrameCount();
  static float TimeScale();
  // Negative scales are refused with an error; 0 pauses scaled time.
  static void SetTimeScale(float scale);
  static float FixedDeltaTime();
};

}  // namespace platform
