// The OpenGL 3.3 renderer of one engine (the engine's graphics device): the
// draw program, the GPU copies of meshes, textures and render
// targets, and the screen's framebuffer. Everything here runs on the main
// thread with the engine's context current.
//
// Supported: perspective cameras into targets or the screen, opaque meshes
// with depth, blended meshes and sprites, the screen overlay with clip
// rectangles, reads and scaling copies. Not supported: several lights,
// shadows, custom shaders, camera viewport rectangles, frustum culling.
#pragma once

#include "platform/base/math.h"
#include "platform/render/gl/gl_framebuffers.h"
#include "platform/render/gl/gl_meshes.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_textures.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_queue.h"
#include "platform/render/render_surface.h"
#include "platform/render/screen_overlay.h"

#include <optional>
#include <vector>

namespace platform {
class Camera;
class RenderTarget;
class Texture2D;
}  // namespace platform

namespace platform::gl {

class Device final : public GraphicsDevice {
 public:
  Device() = default;
  ~Device() override;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  bool Open(bool headless) override;
  bool IsOpen() const override { return open_; }
  bool Headless() const override { return surface_->Headless(); }
  int RefreshRate() const override { return surface_->RefreshRate(); }

  void RenderCamera(const Camera& camera, std::optional<RectInt> region) override;
  void RenderFrame(std::vector<Camera*> cameras, const std::vector<ScreenQuad>& overlay) override;
  void ReadPixels(const RenderTarget* source, RectInt rect, Texture2D& texture, int destX, int destY) override;
  void Blit(const Texture2D& source, RenderTarget& destination) override;
  void Upload(const Texture2D& texture) override { textures_.Bind(&texture); }
  void Release(const RenderTarget& target) override { targets_.Release(target); }
  void Finish() const override;
  void Sweep() override;

 private:
  Framebuffer& ScreenBuffer();
  void DrawItems(const std::vector<DrawItem>& items, const Matrix4x4& viewProjection);
  void DrawOverlay(const std::vector<ScreenQuad>& quads);
  void Present();

  // The window system's; it outlives the device, so the caches below free
  // their GL objects while the context still exists.
  RenderSurface* surface_ = nullptr;
  DrawProgram program_;
  MeshCache meshes_;
  TextureCache textures_;
  TargetCache targets_;
  Framebuffer screen_;
  GpuMesh unitQuad_;
  bool open_ = false;
  bool failed_ = false;
};

}  // namespace platform::gl
