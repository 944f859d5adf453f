// Where the graphics device draws: a window with a current OpenGL 3.3 core
// context, or the same context on a hidden surface headless. The window
// system's backend (window/sdl) makes it and polls its events; the device
// only draws into it and asks it to show what was drawn.
#pragma once

#include <functional>
#include <string>

namespace platform {

class Engine;

class RenderSurface {
 public:
  virtual ~RenderSurface() = default;
  virtual bool Headless() const = 0;
  // The drawable size in pixels (the window's framebuffer 0).
  virtual void DrawableSize(int& width, int& height) const = 0;
  // The display's refresh rate in Hz; 60 headless or when unknown.
  virtual int RefreshRate() const = 0;
  // Shows the frame drawn into framebuffer 0.
  virtual void Swap() = 0;
  // Whether the window system lost what the window showed (the window was
  // uncovered, resized or restored) since the last call: a frame not drawn
  // anew must then be shown again.
  virtual bool TakeExposed() = 0;
};

// Opens the running engine's surface for a screen of the given size on the
// first call (sized to fit the display, its aspect kept) with its context
// current; nullptr with `error` set when it cannot be. The surface lives as
// long as the engine and outlives the graphics device.
using RenderSurfaceOpener =
    std::function<RenderSurface*(int screenWidth, int screenHeight, bool headless, std::string& error)>;
// Whether the window system can show a window here (a desktop with a
// display, a browser page); without one the device draws headless.
using DisplayProbe = std::function<bool()>;
// Installed by the window system's init.
void SetRenderSurfaceOpener(Engine& engine, RenderSurfaceOpener open, DisplayProbe hasDisplay);
// False without a window system.
bool RenderSurfaceHasDisplay();
// What the graphics device calls; without a window system the error says so.
RenderSurface* OpenRenderSurface(int screenWidth, int screenHeight, bool headless, std::string& error);

}  // namespace platform
