// Sprites: a rectangle of a texture with a pivot, for UI images and sprite
// renderers.
#pragma once

#include "platform/base/math.h"
#include "platform/base/object.h"
#include "platform/base/type_registry.h"
#include "platform/render/texture.h"

namespace platform {

class Sprite final : public Object {
  LIPSTICK_OBJECT(Sprite, Object)

 public:
  Sprite() = default;
  // `rect` in texture pixels; `pivot` normalised within the rect ((0, 0) is
  // the bottom left). A rect outside the texture is clipped with an error.
  static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);

  Texture2D* GetTexture() const { return texture_.Get(); }
  const Ref<Texture2D>& TextureRef() const { return texture_; }
  Rect GetRect() const { return rect_; }
  Vector2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // The rect's size in pixels (an image's native size).
  Vector2 NativeSize() const { return {rect_.width, rect_.height}; }
  // The rect in normalised texture coordinates.
  Rect UvRect() const;

 private:
  Ref<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100;
};

}  // namespace platform
