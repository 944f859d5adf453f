#include "app/frame_loop.h"

#include "platform/render/graphics.h"
#include "platform/scene/engine.h"

#include <chrono>
#include <thread>

namespace app {

void RunFrameLoop(platform::Engine& engine, const std::function<bool()>& beforeFrame) {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / platform::Graphics::RefreshRate()));
  auto next = Clock::now();
  while (!engine.QuitRequested() && (!beforeFrame || beforeFrame())) {
    engine.Frame();
    next += period;
    const auto now = Clock::now();
    // After a long stall, start counting afresh rather than racing to catch up.
    if (next < now - period) next = now;
    std::this_thread::sleep_until(next);
  }
}

}  // namespace app
