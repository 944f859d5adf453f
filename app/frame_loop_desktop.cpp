// The desktop's frame loop: one frame per display frame, asleep in between.
// A window's swap waits for the display; the sleep keeps headless runs (and
// drivers without vsync) at the display's rate too.
#include "app/frame_loop.h"

#include "platform/render/graphics.h"

#include <chrono>
#include <thread>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

FrameTimeStats& Times() {
  static FrameTimeStats times;
  return times;
}

// Calls the frame, counting its time.
bool Timed(const std::function<bool()>& frame) {
  const auto start = Clock::now();
  const bool more = frame();
  FrameTimeStats& times = Times();
  times.lastMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  times.totalMs += times.lastMs;
  ++times.frames;
  return more;
}

}  // namespace

const FrameTimeStats& FrameTimes() { return Times(); }

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finished) {
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / platform::Graphics::RefreshRate()));
  auto next = Clock::now();
  while (Timed(frame)) {
    next += period;
    const auto now = Clock::now();
    // After a long stall, start counting afresh rather than racing to catch up.
    if (next < now - period) next = now;
    std::this_thread::sleep_until(next);
  }
  return finished();
}

int RunToEnd(std::function<bool()> step, std::function<int()> finished) {
  while (Timed(step)) {
  }
  return finished();
}

}  // namespace app
