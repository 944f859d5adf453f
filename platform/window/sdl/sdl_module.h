// The window system's init: the engine's SDL window (the render surface the
// graphics device draws into) and its event pump in frame step 1, the fonts
// on SDL2_ttf and the sound card on SDL's audio. Register it before the
// graphics device, so that the window outlives the device's GL objects.
#pragma once

namespace platform {

class Engine;

void RegisterSdlWindow(Engine& engine);

}  // namespace platform
