/*
 * Opens a window with a current GL context, tells the engine's screen what size to take, and turns
 * SDL's events into input events. Open has to succeed before the other methods are of use, since
 * they work on the handles it stores. In a frame, FollowWithScreen runs before PollEvents, so
 * pointer positions are mapped onto the screen size just set. PollEvents also notes when the
 * window needs drawing again, and TakeExposed hands that note on once. Headless engines borrow one
 * process-wide window and context, which the destructor leaves alone.
 */
#include "platform/window/sdl/sdl_window.h"

#include "platform/render/screen.h"
#include "platform/render/window_mapping.h"
#include "platform/scene/engine.h"
#include "platform/window/sdl/window_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace platform {

namespace {

// A tiny surface is enough headless: nothing is drawn to framebuffer 0.
constexpr int kHeadlessSurfaceSize = 16;

// Letters, digits and function keys are mapped by their distance from the first of the range, so
// Key must keep A to Z, Alpha0 to Alpha9 and F1 to F12 in unbroken order. For SDLK_c the distance
// is 2, which gives Key::A + 2. Keys without a mapping become Key::None, which PollEvents drops.
Key KeyFromSdl(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    default: return Key::None;
  }
}

// SDL's buttons 1, 2, 3 are left, middle, right; the engine's 0, 2, 1.
int ButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // Other buttons, such as the side buttons of a mouse, give -1, and PollEvents skips them.
    default: return -1;
  }
}

// SDL's video drivers that draw nowhere a person sees.
bool ShowsWindows(const char* driver) {
  const std::string name = driver != nullptr ? driver : "";
  return !name.empty() && name != "offscreen" && name != "dummy" && name != "evdev";
}

// The headless surface and context are made once per process and kept for
// every later engine: making a context per engine costs time, and the GL
// driver keeps a little memory per context that it never gives back.
struct HeadlessSurface {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

// Returns a reference, so that what Open assigns through it is seen by the next engine's Open.
HeadlessSurface& SharedHeadless() {
  static auto* surface = new HeadlessSurface();  // lives as long as the process
  return *surface;
}

}  // namespace

// Also cleans up after an Open that failed halfway, so each handle is checked by itself. The
// context goes before its window, and both before the video subsystem. A shared surface returns
// first: closing it, or stopping video under it, would break later headless engines.
SdlWindow::~SdlWindow() {
  if (shared_) return;
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(int screenWidth, int screenHeight, bool headless, std::string& error) {
  headless_ = headless;
  HeadlessSurface& shared = SharedHeadless();
  if (headless && shared.context != nullptr) {
    window_ = shared.window;
    context_ = shared.context;
    // Set before the context is made current, so that even a failure here leaves the shared
    // handles open.
    shared_ = true;
    if (SDL_GL_MakeCurrent(window_, context_) == 0) return true;
    error = SDL_GetError();
    return false;
  }
  // The video driver is chosen when the subsystem starts.
  host::ChooseVideoDriver(headless);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Recorded at once, so that the destructor balances the start of video even if a later step
  // fails.
  videoStarted_ = true;
  // Without a display SDL falls back to a driver that shows nothing; a
  // window nobody sees would run until it is killed.
  if (!headless && !ShowsWindows(SDL_GetCurrentVideoDriver())) {
    error = std::string("there is no display to open a window on (SDL's video driver is '") +
            SDL_GetCurrentVideoDriver() + "'; set DISPLAY or WAYLAND_DISPLAY)";
    return false;
  }
  host::RequestContext();
  // SDL reads these attributes when it creates the window, so they must be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

  int width = kHeadlessSurfaceSize, height = kHeadlessSurfaceSize;
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (headless) {
    flags |= SDL_WINDOW_HIDDEN;
  } else {
    host::WindowSize(screenWidth, screenHeight, width, height);
    // With high DPI allowed, the drawable can have more pixels than the window has units: an
    // 800x600 window may have 1600x1200 pixels. Rendering sizes therefore come from DrawableSize,
    // while mouse positions and insets go by SDL_GetWindowSize.
    flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  }
  window_ = SDL_CreateWindow("Lipstick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr || SDL_GL_MakeCurrent(window_, context_) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Windowed, the swap waits for the display (adaptive where offered).
  if (!headless && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  // The surface is handed to the process only after every step has worked. An earlier failure
  // leaves shared_ false, so the destructor frees what was made and the next engine starts afresh.
  if (headless) {
    SDL_GL_SetSwapInterval(0);
    shared = {window_, context_};
    shared_ = true;
  }
  return true;
}

void SdlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

// Gives 60 when headless, when the query fails, or when SDL reports 0 for an unknown rate. A
// display index of -1, SDL's error value, is raised to 0, the first display.
int SdlWindow::RefreshRate() const {
  SDL_DisplayMode mode;
  if (headless_ || SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) != 0 ||
      mode.refresh_rate <= 0)
    return 60;
  return mode.refresh_rate;
}

void SdlWindow::Swap() {
  SDL_GL_SwapWindow(window_);
  // The host is told after the swap, once per window object, so a loading screen stays until there
  // is a frame to replace it.
  if (!shown_) host::FirstFrameShown();
  shown_ = true;
}

void SdlWindow::FollowWithScreen(int designWidth, int designHeight, bool exactAspect) {
  int width = 1, height = 1;
  DrawableSize(width, height);
  const PixelSize size = FollowingScreenSize(width, height, designWidth, designHeight, exactAspect);
  // This runs each frame, so the screen is resized only when the size differs.
  if (size.width != Screen::Width() || size.height != Screen::Height()) Screen::SetSize(size.width, size.height);
  const host::Insets insets = host::SafeInsets();
  // No insets clears the host's safe area, so one set in an earlier frame does not linger.
  if (insets.top == 0 && insets.right == 0 && insets.bottom == 0 && insets.left == 0) {
    Screen::SetHostSafeArea(std::nullopt);
    return;
  }
  // Insets are in window units, so the mapping starts from the window's size and not from the
  // drawable's.
  int windowWidth = 1, windowHeight = 1;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  const WindowMapping mapping{std::max(1, windowWidth), std::max(1, windowHeight), size.width, size.height};
  Screen::SetHostSafeArea(mapping.SafeArea(insets.top, insets.right, insets.bottom, insets.left));
}

// Reads and clears the flag in one step: several exposures between two calls give a single true.
bool SdlWindow::TakeExposed() { return std::exchange(exposed_, false); }

void SdlWindow::PollEvents(std::vector<InputEvent>& out, int screenWidth, int screenHeight) {
  int windowWidth = 1, windowHeight = 1;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  const WindowMapping mapping{std::max(1, windowWidth), std::max(1, windowHeight), screenWidth, screenHeight};
  auto at = [&mapping](float x, float y) { return mapping.ToScreen({x, y}); };
  // Fingers come in window-relative 0..1 coordinates.
  auto finger = [&](float x, float y) {
    // Scaling by the window's size puts fingers in the same units as the mouse: x = 0.5 in a
    // window 800 wide becomes 400, then goes through the same mapping.
    return at(x * static_cast<float>(windowWidth), y * static_cast<float>(windowHeight));
  };
  SDL_Event event;
  // Empties SDL's queue in one call, so events reach the engine in the order in which they
  // arrived.
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT: out.push_back(InputEvent::QuitRequest()); break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SIZE_CHANGED: exposed_ = true; break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const Key key = KeyFromSdl(event.key.keysym.sym);
        // A held key gives one KeyDown: SDL marks the repeats that follow, and they are dropped
        // here.
        if (key == Key::None || event.key.repeat != 0) break;
        out.push_back(event.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
        break;
      }
      // Mouse events that SDL makes up from touches are dropped: the touch
      // events themselves come through, so each contact arrives once.
      case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
          out.push_back(
              InputEvent::PointerMove(at(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int button = ButtonFromSdl(event.button.button);
        if (button < 0 || event.button.which == SDL_TOUCH_MOUSEID) break;
        const Vector2 position = at(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        out.push_back(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(position, button)
                                                        : InputEvent::PointerUp(position, button));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const int id = static_cast<int>(event.tfinger.fingerId);
        const Vector2 position = finger(event.tfinger.x, event.tfinger.y);
        out.push_back(event.type == SDL_FINGERDOWN     ? InputEvent::TouchDown(id, position)
                      : event.type == SDL_FINGERMOTION ? InputEvent::TouchMove(id, position)
                                                       : InputEvent::TouchUp(id, position));
        break;
      }
      default: break;
    }
  }
}

}  // namespace platform
