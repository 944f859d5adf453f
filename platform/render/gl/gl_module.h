// The graphics backend's init: the engine's graphics device on OpenGL 3.3
// core, drawing into the window system's render surface (register the
// window system first).
#pragma once

namespace platform {

class Engine;

void RegisterGlDevice(Engine& engine);

}  // namespace platform
