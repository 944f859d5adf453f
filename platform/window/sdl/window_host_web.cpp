// The browser page as the window's host (web/shell.html and web/lipstick.js,
// whose header says what the page offers): SDL's emscripten driver on the
// page's canvas, WebGL 2 as OpenGL ES 3.0, the browser's safe area, the
// loading screen, and the persistent folders in IndexedDB.
#include "platform/window/sdl/window_host.h"

#include "platform/storage/storage.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

namespace platform::host {

namespace {

// One inset of the page's safe area in CSS pixels: 0 top, 1 right, 2 bottom, 3 left.
EM_JS(double, PageSafeInset, (int side), {
  var area = Module.lipstickSafeArea ? Module.lipstickSafeArea() : null;
  return area ? [ area.top, area.right, area.bottom, area.left ][side] : 0;
});

EM_JS(void, PageFirstFrame, (), {
  if (Module.lipstickFirstFrame) Module.lipstickFirstFrame();
});

EM_JS(void, PageSyncStorage, (), {
  if (Module.lipstickSyncStorage) Module.lipstickSyncStorage();
});

}  // namespace

bool HasDisplay() { return true; }

void ChooseVideoDriver(bool) {}

void RequestContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

void WindowSize(int screenWidth, int screenHeight, int& width, int& height) {
  // The page's style makes the canvas fill the window; a resizable window
  // follows it from then on.
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  width = cssWidth >= 1 ? static_cast<int>(cssWidth) : screenWidth;
  height = cssHeight >= 1 ? static_cast<int>(cssHeight) : screenHeight;
}

Insets SafeInsets() {
  const auto inset = [](int side) { return static_cast<float>(std::max(0.0, PageSafeInset(side))); };
  return {inset(0), inset(1), inset(2), inset(3)};
}

void FirstFrameShown() { PageFirstFrame(); }

void KeepFilesWithHost() { Files::SetChangeListener(PageSyncStorage); }

}  // namespace platform::host
