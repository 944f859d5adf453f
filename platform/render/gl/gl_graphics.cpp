// The Graphics facade over the engine's OpenGL device, and the render step
// that every engine gets.
#include "platform/render/graphics.h"

#include "platform/base/object_registry.h"
#include "platform/render/camera.h"
#include "platform/render/gl/driver_warm_up.h"
#include "platform/render/gl/gl_device.h"
#include "platform/render/png.h"
#include "platform/render/render_queue.h"
#include "platform/render/render_target.h"
#include "platform/render/screen.h"
#include "platform/render/screen_overlay.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

bool WantsHeadless() {
  if (Engine::Current().Options().headless) return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy"))
    return true;
  return std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
}

gl::Device& Device() { return Engine::Current().Service<gl::Device>(); }

// The device, opened if need be; nullptr when it cannot be.
gl::Device* OpenDevice() {
  gl::Device& device = Device();
  return device.Open(WantsHeadless()) ? &device : nullptr;
}

// What the screen holds, for headless engines that draw it only when it is read.
struct ScreenDrawing {
  bool drawNext = false;  // DrawNextFrame was called
  bool stale = false;     // render steps have passed without drawing it
};

ScreenDrawing& State() { return Engine::Current().Service<ScreenDrawing>(); }

// The drawing of one frame: cameras, then the overlay.
void DrawScreen(gl::Device* device) {
  std::vector<Camera*> cameras = ActiveCameras();
  const std::vector<ScreenQuad> overlay = ScreenOverlay::Collect();
  State().stale = false;
  // Nothing to draw and no window yet: stay without SDL.
  if (device == nullptr && cameras.empty() && overlay.empty()) return;
  if (device == nullptr) device = OpenDevice();
  if (device != nullptr) device->RenderFrame(std::move(cameras), overlay);
}

// The open device with the screen showing the stage (drawn now if its
// frames were skipped), or nullptr.
gl::Device* DeviceWithScreen() {
  gl::Device* device = OpenDevice();
  if (device != nullptr && State().stale) DrawScreen(device);
  return device;
}

const bool kRenderStep = [] {
  Engine::AddModule([](Engine& engine) { engine.AddFrameHook(FramePhase::Render, [] { Graphics::RenderFrame(); }); });
  return true;
}();

}  // namespace

bool Graphics::Open() { return OpenDevice() != nullptr; }

void Graphics::StartOpening() {
  if (!IsOpen() && WantsHeadless()) gl::StartDriverWarmUp();
}

bool Graphics::IsOpen() {
  const auto* device = Engine::Current().FindService<gl::Device>();
  return device != nullptr && device->IsOpen();
}

bool Graphics::Headless() { return IsOpen() ? Device().Headless() : WantsHeadless(); }

int Graphics::RefreshRate() { return IsOpen() ? Device().RefreshRate() : 60; }

void Graphics::RenderCamera(const Camera& camera) {
  if (auto* device = OpenDevice()) device->RenderCamera(camera, std::nullopt);
}

void Graphics::RenderCamera(const Camera& camera, RectInt region) {
  if (auto* device = OpenDevice()) device->RenderCamera(camera, region);
}

void Graphics::RenderFrame() {
  ScreenDrawing& screen = State();
  if (Headless() && !screen.drawNext && !Engine::Current().Options().drawUnseenFrames) {
    screen.stale = true;
    if (IsOpen()) Device().Sweep();
    return;
  }
  screen.drawNext = false;
  DrawScreen(IsOpen() ? &Device() : nullptr);
}

void Graphics::DrawNextFrame() { State().drawNext = true; }

std::uint64_t Graphics::DrawnFrames() { return IsOpen() ? Device().DrawnFrames() : 0; }

std::optional<std::uint64_t> Graphics::CountScreenFragments() {
  gl::Device* device = OpenDevice();
  if (device == nullptr) return std::nullopt;
  State().stale = false;
  return device->CountFragments(ActiveCameras(), ScreenOverlay::Collect());
}

void Graphics::ReadPixels(const RenderTarget* source, RectInt rect, Texture2D& texture, int destX, int destY) {
  if (auto* device = source != nullptr ? OpenDevice() : DeviceWithScreen())
    device->ReadPixels(source, rect, texture, destX, destY);
}

void Graphics::Blit(const Texture2D& source, RenderTarget& destination) {
  if (auto* device = OpenDevice()) device->Blit(source, destination);
}

void Graphics::Upload(const Texture2D& texture) {
  if (auto* device = OpenDevice()) device->Upload(texture);
}

void Graphics::Release(const RenderTarget& target) {
  // Nothing to free before the device exists.
  if (IsOpen()) Device().Release(target);
}

bool Graphics::SaveScreen(const std::filesystem::path& file, PngCompression compression) {
  auto* device = DeviceWithScreen();
  if (device == nullptr) return false;
  const int width = Screen::Width(), height = Screen::Height();
  // A texture of the engine's for the moment of the copy.
  auto* image = New<Texture2D>(width, height, TextureFormat::RGB24);
  device->ReadPixels(nullptr, {0, 0, width, height}, *image, 0, 0);
  const bool saved = SavePNG(*image, file, compression);
  Object::DestroyImmediate(image);
  return saved;
}

void Graphics::Finish() {
  if (IsOpen()) Device().Finish();
}

}  // namespace platform
