// The desktop's frame loop: one frame per display frame, asleep in between.
// A window's swap waits for the display; the sleep keeps headless runs (and
// drivers without vsync) at the display's rate too.
#include "app/frame_loop.h"

#include "platform/render/graphics.h"

#include <chrono>
#include <thread>

namespace app {

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finished) {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / platform::Graphics::RefreshRate()));
  auto next = Clock::now();
  while (frame()) {
    next += period;
    const auto now = Clock::now();
    // After a long stall, start counting afresh rather than racing to catch up.
    if (next < now - period) next = now;
    std::this_thread::sleep_until(next);
  }
  return finished();
}

int RunToEnd(std::function<bool()> step, std::function<int()> finished) {
  while (step()) {
  }
  return finished();
}

}  // namespace app
