// The input module's init: the EventTrigger component and frame step 1's
// input hook (the input state takes the events the window system queued, a
// quit request reaches the engine, then pointer events go out).
#pragma once

namespace platform {

class Engine;

void RegisterInput(Engine& engine);

}  // namespace platform
