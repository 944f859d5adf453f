// The SDL window and its OpenGL 3.3 core context (OpenGL ES 3.0, WebGL 2, in
// a browser page, where the window is the page's canvas). Headless, SDL's
// off-screen video driver makes a real context (EGL on Mesa) with a tiny
// hidden surface; all drawing goes to framebuffer objects, so the two modes
// run the same GL code. The headless surface is made once per process and
// shared by every engine after. Events are turned into the engine's input
// events here. What differs between the desktop and a page is the window's
// host (window_host.h).
//
// Each engine has one window, opened when the graphics device first asks for
// its surface; from then on its events are polled in frame step 1 and queued
// as input events.
//
// Not supported: several windows, full screen, gamepads.
#pragma once

#include "platform/input/input.h"
#include "platform/render/render_surface.h"

#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

class SdlWindow final : public RenderSurface {
 public:
  SdlWindow() = default;
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window (sized to fit the display, the screen's aspect kept) or
  // the headless surface, with a current GL context; false with `error` set.
  bool Open(int screenWidth, int screenHeight, bool headless, std::string& error);
  bool IsOpen() const { return window_ != nullptr; }
  bool Headless() const override { return headless_; }

  void DrawableSize(int& width, int& height) const override;
  int RefreshRate() const override;
  void Swap() override;
  // Gives the screen the window's drawable size as FollowingScreenSize
  // narrows it for the design screen, and the safe area the host leaves.
  void FollowWithScreen(int designWidth, int designHeight, bool exactAspect);
  bool TakeExposed() override;
  // Appends the pending window-system events as engine input events, with
  // positions mapped onto a screen of the given size.
  void PollEvents(std::vector<InputEvent>& out, int screenWidth, int screenHeight);

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool headless_ = false;
  bool videoStarted_ = false;
  bool shared_ = false;  // the process-wide headless surface: never closed
  bool shown_ = false;   // a frame has been swapped onto the window
  bool exposed_ = false;
};

}  // namespace platform
