// The painting module's init: paint decals, paintable surfaces and the
// hit-between stamping.
#pragma once

namespace platform {

class Engine;

void RegisterPaint(Engine& engine);

}  // namespace platform
