#include "platform/window/sdl/sdl_module.h"

#include "platform/input/input.h"
#include "platform/render/render_surface.h"
#include "platform/render/screen.h"
#include "platform/scene/engine.h"
#include "platform/window/sdl/sdl_audio.h"
#include "platform/window/sdl/sdl_fonts.h"
#include "platform/window/sdl/sdl_window.h"
#include "platform/window/sdl/window_host.h"

#include <memory>
#include <vector>

namespace platform {

namespace {

// The engine's window, opened when the graphics device first asks for its
// surface. The service is made at registration, before the graphics
// device's, so that it is destroyed after it.
struct WindowService {
  std::unique_ptr<SdlWindow> window;
};

}  // namespace

void RegisterSdlWindow(Engine& engine) {
  if (!engine.BeginModule("window/sdl", {"ui", "audio"})) return;
  engine.Service<WindowService>();
  SetRenderSurfaceOpener(
      engine,
      [&engine](int width, int height, bool headless, std::string& error) {
        auto& window = engine.Service<WindowService>().window;
        if (window == nullptr) {
          window = std::make_unique<SdlWindow>();
          if (!window->Open(width, height, headless, error)) window.reset();
        }
        return static_cast<RenderSurface*>(window.get());
      },
      host::HasDisplay);
  SetFontFaces(engine, MakeSdlFontFaces);
  SetAudioOutputOpener(engine, OpenSdlAudioOutput);
  host::KeepFilesWithHost();
  engine.AddFrameHook(FramePhase::Events, [&engine] {
    const auto& window = engine.Service<WindowService>().window;
    if (window == nullptr || !window->IsOpen()) return;
    const EngineOptions& options = engine.Options();
    if (options.screenFollowsWindow && !window->Headless()) {
      // A phone's profile keeps its own aspect; otherwise the design screen's is the widest.
      const auto device = FindDeviceProfile(options.device);
      window->FollowWithScreen(device ? device->width : options.screenWidth,
                               device ? device->height : options.screenHeight, device.has_value());
    }
    std::vector<InputEvent> events;
    window->PollEvents(events, Screen::Width(), Screen::Height());
    for (const InputEvent& event : events) Input::Queue(event);
  });
}

}  // namespace platform
