// The tween module's init: tweens and delayed calls advance in frame step 6.
#pragma once

namespace platform {

class Engine;

void RegisterTween(Engine& engine);

}  // namespace platform
