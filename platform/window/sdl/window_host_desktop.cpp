// The desktop as the window's host: a display, the off-screen driver
// headless, OpenGL 3.3 core, windows sized to the display, files on disk.
#include "platform/window/sdl/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace platform::host {

bool HasDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy"))
    return false;
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

void ChooseVideoDriver(bool headless) {
  // The override outranks the environment, so a headless engine stays
  // headless on a desktop.
  if (headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
}

void RequestContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

void WindowSize(int screenWidth, int screenHeight, int& width, int& height) {
  width = screenWidth;
  height = screenHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  // Leave room for the window's frame.
  const double scale = std::min({1.0, 0.95 * usable.w / screenWidth, 0.9 * usable.h / screenHeight});
  width = std::max(1, static_cast<int>(screenWidth * scale));
  height = std::max(1, static_cast<int>(screenHeight * scale));
}

Insets SafeInsets() { return {}; }

void FirstFrameShown() {}

void KeepFilesWithHost() {}

}  // namespace platform::host
