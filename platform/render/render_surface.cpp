/*
 * Keeps the window system's two callbacks as a service of the engine, so the graphics device can
 * open a surface without knowing which backend supplies it.
 */
#include "platform/render/render_surface.h"

#include "platform/scene/engine.h"

namespace platform {

namespace {
struct SurfaceOpener {
  RenderSurfaceOpener open;
  DisplayProbe hasDisplay;
};
}  // namespace

void SetRenderSurfaceOpener(Engine& engine, RenderSurfaceOpener open, DisplayProbe hasDisplay) {
  // Replaces both callbacks together, whatever was set before.
  engine.Service<SurfaceOpener>() = {std::move(open), std::move(hasDisplay)};
}

bool RenderSurfaceHasDisplay() {
  const auto* opener = Engine::Current().FindService<SurfaceOpener>();
  // The probe itself may be empty, and calling an empty std::function throws.
  return opener != nullptr && opener->hasDisplay && opener->hasDisplay();
}

RenderSurface* OpenRenderSurface(int screenWidth, int screenHeight, bool headless, std::string& error) {
  const auto* opener = Engine::Current().FindService<SurfaceOpener>();
  if (opener == nullptr || !opener->open) {
    error = "no window system is registered (a backend's init, such as RegisterSdlWindow)";
    return nullptr;
  }
  return opener->open(screenWidth, screenHeight, headless, error);
}

}  // namespace platform
