// The Graphics facade over the engine's graphics device.
#include "platform/render/graphics.h"

#include "platform/base/log.h"
#include "platform/base/object_registry.h"
#include "platform/render/camera.h"
#include "platform/render/graphics_device.h"
#include "platform/render/png.h"
#include "platform/render/render_queue.h"
#include "platform/render/render_surface.h"
#include "platform/render/render_target.h"
#include "platform/render/screen.h"
#include "platform/render/screen_overlay.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"

namespace platform {

namespace {

bool WantsHeadless() { return Engine::Current().Options().headless || !RenderSurfaceHasDisplay(); }

// The backend's factory and, once made, its device.
struct DeviceSlot {
  GraphicsDeviceFactory make;
  std::unique_ptr<GraphicsDevice> device;
  bool reportedMissing = false;
};

// The device, made on first need; nullptr without a backend.
GraphicsDevice* MadeDevice() {
  DeviceSlot& slot = Engine::Current().Service<DeviceSlot>();
  if (slot.device == nullptr && slot.make) slot.device = slot.make();
  if (slot.device == nullptr && !slot.reportedMissing) {
    slot.reportedMissing = true;
    Log::Warning(
        "Graphics: no graphics device is registered (a backend's init, such as RegisterGlDevice): "
        "nothing is drawn or read");
  }
  return slot.device.get();
}

// The device if it is open, without making or opening it.
GraphicsDevice* OpenedDevice() {
  const auto* slot = Engine::Current().FindService<DeviceSlot>();
  return slot != nullptr && slot->device != nullptr && slot->device->IsOpen() ? slot->device.get() : nullptr;
}

// The device, opened if need be; nullptr when it cannot be.
GraphicsDevice* OpenDevice() {
  GraphicsDevice* device = MadeDevice();
  return device != nullptr && device->Open(WantsHeadless()) ? device : nullptr;
}

// What the screen holds, for headless engines that draw it only when it is read.
struct ScreenDrawing {
  bool drawNext = false;  // DrawNextFrame was called
  bool stale = false;     // render steps have passed without drawing it
};

ScreenDrawing& State() { return Engine::Current().Service<ScreenDrawing>(); }

// The drawing of one frame: cameras, then the overlay.
void DrawScreen(GraphicsDevice* device) {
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
GraphicsDevice* DeviceWithScreen() {
  GraphicsDevice* device = OpenDevice();
  if (device != nullptr && State().stale) DrawScreen(device);
  return device;
}

}  // namespace

void SetGraphicsDevice(Engine& engine, GraphicsDeviceFactory make) {
  engine.Service<DeviceSlot>().make = std::move(make);
}

bool Graphics::Open() { return OpenDevice() != nullptr; }

void Graphics::StartOpening() {
  if (IsOpen() || !WantsHeadless()) return;
  if (GraphicsDevice* device = MadeDevice()) device->StartOpening(/*headless=*/true);
}

bool Graphics::IsOpen() { return OpenedDevice() != nullptr; }

bool Graphics::Headless() { return IsOpen() ? OpenedDevice()->Headless() : WantsHeadless(); }

int Graphics::RefreshRate() { return IsOpen() ? OpenedDevice()->RefreshRate() : 60; }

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
    if (GraphicsDevice* device = OpenedDevice()) device->Sweep();
    return;
  }
  screen.drawNext = false;
  DrawScreen(OpenedDevice());
}

void Graphics::DrawNextFrame() { State().drawNext = true; }

std::uint64_t Graphics::DrawnFrames() {
  const GraphicsDevice* device = OpenedDevice();
  return device != nullptr ? device->DrawnFrames() : 0;
}

std::optional<std::uint64_t> Graphics::CountScreenFragments() {
  GraphicsDevice* device = OpenDevice();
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
  if (GraphicsDevice* device = OpenedDevice()) device->Release(target);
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
  if (GraphicsDevice* device = OpenedDevice()) device->Finish();
}

}  // namespace platform
