// What the window's host adds to the window system: the desktop, with its
// display and window manager (window_host_desktop.cpp), or the browser page
// of web/ (window_host_web.cpp, with web/lipstick.js). The window and the
// module (sdl_window.cpp, sdl_module.cpp) are the same on both.
#pragma once

namespace platform::host {

// Whether a window can be shown: on the desktop, a display (X11 or Wayland)
// that SDL_VIDEODRIVER does not turn away from; in a page, always.
bool HasDisplay();
// Picks SDL's video driver before video starts: headless, the off-screen
// one on the desktop; in a page there is only the page's canvas.
void ChooseVideoDriver(bool headless);
// Sets SDL's attributes of the context to make: OpenGL 3.3 core on the
// desktop, OpenGL ES 3.0 (WebGL 2) in a page.
void RequestContext();
// The size, in window units, of a new window for a screen of this size: on
// the desktop the largest of the screen's aspect that fits the display's
// usable area; in a page, the canvas as the page lays it out.
void WindowSize(int screenWidth, int screenHeight, int& width, int& height);

// The borders of the window that notches, rounded corners and a home bar
// cover, in window units: in a page the browser's env(safe-area-inset-*);
// none on the desktop.
struct Insets {
  float top = 0;
  float right = 0;
  float bottom = 0;
  float left = 0;
};
Insets SafeInsets();

// The first frame is on show: a page takes its loading screen away.
void FirstFrameShown();
// Makes every change to the files reach the host's storage: a page writes
// its persistent folders back to IndexedDB after each one. Nothing on the
// desktop, whose files are on its disk.
void KeepFilesWithHost();

}  // namespace platform::host
