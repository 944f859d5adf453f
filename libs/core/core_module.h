// The core library's init: the debug settings asset and its module data,
// the frame-rate display and the TransformRotate component. Register it
// after the engine's modules (it uses the scene, the UI and the tweens).
#pragma once

namespace platform {
class Engine;
}

namespace Brenn::Core {

void RegisterCore(platform::Engine& engine);

}  // namespace Brenn::Core
