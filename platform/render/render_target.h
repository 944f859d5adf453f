// Render targets: off-screen colour (RGBA8) and depth buffers that a camera
// renders into, read back into textures. The active render target is where
// ReadPixels reads from (nullptr: the screen).
#pragma once

#include "platform/base/math.h"
#include "platform/base/object.h"
#include "platform/base/type_registry.h"
#include "platform/render/texture.h"

namespace platform {

class RenderTarget final : public Object {
  LIPSTICK_OBJECT(RenderTarget, Object)

 public:
  RenderTarget() = default;
  // depthBits 0, 16, 24 (others round up to 16 or 24); antiAliasing 1, 2, 4, 8.
  RenderTarget(int width, int height, int depthBits = 24, int antiAliasing = 1);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int DepthBits() const { return depthBits_; }
  int AntiAliasing() const { return antiAliasing_; }

  static RenderTarget* Active();
  static void SetActive(RenderTarget* target);
  // Frees the GPU buffers (the object stays usable: they are made again on
  // the next use).
  void Release();

  // Reads `rect` of the active target (or the screen) into `texture` at
  // (destX, destY); clipped to both. Call texture->Apply() to upload.
  static void ReadPixels(Texture2D& texture, RectInt rect, int destX, int destY);
  // Scaling copy of a texture into a target (bilinear).
  static void Blit(const Texture2D& source, RenderTarget& destination);

 private:
  int width_ = 0;
  int height_ = 0;
  int depthBits_ = 24;
  int antiAliasing_ = 1;
};

}  // namespace platform
