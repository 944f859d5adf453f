// The browser's frame loop: the page's animation frames call the frames
// (emscripten's main loop on requestAnimationFrame). The loop functions
// return at once; main() then returns too, and the runtime lives on.
#include "app/frame_loop.h"

#include <emscripten.h>

#include <memory>
#include <utility>

namespace app {

namespace {

// The share of a 60 Hz animation frame that RunToEnd's steps may take.
constexpr double kStepsBudgetMs = 10;

struct Loop {
  std::function<bool()> frame;
  std::function<int()> finished;
  bool steps = false;  // RunToEnd: many steps per animation frame
};

// One loop at a time, as the browser has one main loop.
std::unique_ptr<Loop>& Current() {
  static auto* loop = new std::unique_ptr<Loop>();  // lives as long as the page
  return *loop;
}

FrameTimeStats& Times() {
  static FrameTimeStats times;
  return times;
}

// Calls the frame, counting its time.
bool Timed(const std::function<bool()>& frame) {
  const double start = emscripten_get_now();
  const bool more = frame();
  FrameTimeStats& times = Times();
  times.lastMs = emscripten_get_now() - start;
  times.totalMs += times.lastMs;
  ++times.frames;
  return more;
}

void End() {
  emscripten_cancel_main_loop();
  // Taken out first: `finished` may start the next loop.
  const std::unique_ptr<Loop> ended = std::move(Current());
  ended->finished();
}

void AnimationFrame() {
  Loop& loop = *Current();
  if (!loop.steps) {
    if (!Timed(loop.frame)) End();
    return;
  }
  const double start = emscripten_get_now();
  do {
    if (!Timed(loop.frame)) {
      End();
      return;
    }
  } while (emscripten_get_now() - start < kStepsBudgetMs);
}

int Start(std::function<bool()> frame, std::function<int()> finished, bool steps) {
  Current() = std::make_unique<Loop>(Loop{std::move(frame), std::move(finished), steps});
  // 0: at the browser's own frame rate; false: return, and let main() end.
  emscripten_set_main_loop(AnimationFrame, 0, false);
  return 0;
}

}  // namespace

const FrameTimeStats& FrameTimes() { return Times(); }

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finished) {
  return Start(std::move(frame), std::move(finished), false);
}

int RunToEnd(std::function<bool()> step, std::function<int()> finished) {
  return Start(std::move(step), std::move(finished), true);
}

}  // namespace app
