// How the program's frames reach their host: one engine frame per display
// frame. On the desktop a loop runs the frames and sleeps between them; in a
// browser the page calls each frame from its animation frame, so nothing
// here ever blocks the page: the loop functions return at once, and what the
// frames use lives in the closures. A frame that changes nothing on screen
// is not drawn (Graphics::RenderFrame), so an idle level costs only its
// frame's logic; a frame that draws waits for the display in its swap where
// the driver does, and the sleep keeps the rate where it does not. The loop
// never spins.
#pragma once

#include <functional>

namespace app {

// Calls `frame` once per display frame until it returns false, then
// `finished`. On the desktop it returns what `finished` returns; in a
// browser it returns 0 at once.
int RunFrameLoop(std::function<bool()> frame, std::function<int()> finished);

// Calls `step` until it returns false, then `finished`: on the desktop
// straight through, in a browser as many steps as fit into part of each
// animation frame (the page stays responsive). Returns as RunFrameLoop does.
int RunToEnd(std::function<bool()> step, std::function<int()> finished);

// The CPU time the loops' frames and steps have taken so far, from the
// clock read around each call (in a browser performance.now()): what a
// frame costs the host. Compare two reads for the time of the frames between.
struct FrameTimeStats {
  long frames = 0;
  double lastMs = 0;
  double totalMs = 0;
};
const FrameTimeStats& FrameTimes();

}  // namespace app
