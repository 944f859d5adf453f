// The OpenGL 3.3 (or OpenGL ES 3.0, WebGL 2) renderer of one engine (the
// engine's graphics device): the draw program, the GPU copies of meshes,
// textures and render targets, and the screen's framebuffer. Everything here
// runs on the main thread with the engine's context current. A window wider
// (or taller) than the screen's aspect shows the screen centred, beside it
// the backdrop: the clear colour of the first camera that clears the screen.
//
// Supported: perspective cameras into targets or the screen, opaque meshes
// with depth, blended meshes and sprites, the screen overlay with clip
// rectangles, reads and scaling copies. Not supported: several lights,
// shadows, custom shaders, camera viewport rectangles, frustum culling.
#pragma once

#include "platform/base/math.h"
#include "platform/render/frame_picture.h"
#include "platform/render/gl/context_version.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_framebuffers.h"
#include "platform/render/gl/gl_meshes.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_textures.h"
#include "platform/render/graphics_device.h"
#include "platform/render/overlay_plan.h"
#include "platform/render/render_queue.h"
#include "platform/render/render_surface.h"
#include "platform/render/screen_overlay.h"

#include <cstdint>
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

  // Starts the GL driver on a thread of its own (headless only).
  void StartOpening(bool headless) override;
  void RenderCamera(const Camera& camera, std::optional<RectInt> region) override;
  bool RenderFrame(std::vector<Camera*> cameras, const std::vector<ScreenQuad>& overlay) override;
  // The fragments counted are the samples that pass the depth test, which
  // with early depth tests are the fragments shaded; GL ES offers only
  // any-samples queries, so there it counts none.
  std::optional<std::uint64_t> CountFragments(std::vector<Camera*> cameras,
                                              const std::vector<ScreenQuad>& overlay) override;
  std::uint64_t DrawnFrames() const override { return drawnFrames_; }
  void ReadPixels(const RenderTarget* source, RectInt rect, Texture2D& texture, int destX, int destY) override;
  void Blit(const Texture2D& source, RenderTarget& destination) override;
  void Upload(const Texture2D& texture) override { textures_.Bind(&texture); }
  void Release(const RenderTarget& target) override { targets_.Release(target); }
  void Finish() const override;
  void Sweep() override;

 private:
  Framebuffer& ScreenBuffer();
  // The cameras by depth, each with what it draws now.
  std::vector<CameraPass> PassesOf(std::vector<Camera*> cameras) const;
  // Clears the screen and draws the passes and the overlay into it.
  void DrawScreen(const std::vector<CameraPass>& passes, const std::vector<ScreenQuad>& overlay);
  void DrawPass(const CameraPass& pass, std::optional<RectInt> region);
  void DrawItems(const std::vector<DrawItem>& items, const Matrix4x4& viewProjection);
  void DrawOverlay(const std::vector<OverlayPlan::Quad>& quads);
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
  // The picture the screen holds; none when it holds something else (a
  // camera drawn on its own, a frame with cameras drawing into targets,
  // which may also be drawn outside the frame).
  std::optional<FramePicture> shown_;
  std::uint64_t drawnFrames_ = 0;
  ContextVersion context_;
  // Beside the screen in a window of another aspect.
  Color backdrop_ = Color::Black();
  bool open_ = false;
  bool failed_ = false;
};

}  // namespace platform::gl
