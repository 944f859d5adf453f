// The screen layout and input library's init: the safe-area fitters, the
// input triggers and the popup animation. Register it after the engine's
// modules.
#pragma once

namespace platform {
class Engine;
}

namespace Ferrano {

void RegisterLayout(platform::Engine& engine);

}  // namespace Ferrano
