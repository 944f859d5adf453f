// The frame loop of a window: one engine frame per display frame, with the
// loop asleep in between. A frame that changes nothing on screen is not
// drawn (Graphics::RenderFrame), so an idle level costs only its frame's
// logic; a frame that draws waits for the display in its swap where the
// driver does, and the sleep keeps the rate where it does not. The loop
// never spins.
#pragma once

#include <functional>

namespace platform {
class Engine;
}

namespace app {

// Runs frames until the engine is asked to quit or `beforeFrame` (called
// before each frame, when given) returns false.
void RunFrameLoop(platform::Engine& engine, const std::function<bool()>& beforeFrame = {});

}  // namespace app
