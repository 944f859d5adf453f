/*
 * Builds sprites as checked references into a texture: Create settles the rect and scale once, and
 * UvRect later divides the stored rect by the texture's size at that moment.
 */
#include "platform/render/sprite.h"

#include "platform/base/log.h"
#include "platform/base/object_registry.h"
#include "platform/scene/resources.h"

#include <algorithm>

namespace platform {

LIPSTICK_REGISTER(Sprite, "Sprite");

Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
  if (!IsAlive(texture)) {
    Log::Error("Sprite.Create: the texture is missing");
    return nullptr;
  }
  const float width = static_cast<float>(texture->Width());
  const float height = static_cast<float>(texture->Height());
  // The far edges are clamped from x0 and y0, not from 0, so a rect wholly outside collapses
  // instead of turning negative: x 120 to 150 on a width of 100 gives x0 = 100 and width 0.
  const float x0 = std::clamp(rect.XMin(), 0.0f, width);
  const float y0 = std::clamp(rect.YMin(), 0.0f, height);
  const Rect clipped =
      Rect::MinMaxRect(x0, y0, std::clamp(rect.XMax(), x0, width), std::clamp(rect.YMax(), y0, height));
  if (clipped != rect)
    Log::Error("Sprite.Create: the rect ({}, {}, {}x{}) lies outside the {}x{} texture '{}'; clipped", rect.x, rect.y,
               rect.width, rect.height, texture->Width(), texture->Height(), texture->Name());
  // The negated comparison also catches NaN, which `<= 0` would let through.
  if (!(pixelsPerUnit > 0)) {
    Log::Error("Sprite.Create: pixels per unit must be positive, not {}; using 100", pixelsPerUnit);
    pixelsPerUnit = 100;
  }
  auto* sprite = New<Sprite>();
  sprite->texture_ = texture;
  sprite->rect_ = clipped;
  sprite->pivot_ = pivot;
  sprite->pixelsPerUnit_ = pixelsPerUnit;
  return sprite;
}

Rect Sprite::UvRect() const {
  const Texture2D* texture = texture_.Get();
  if (texture == nullptr) return {0, 0, 1, 1};
  const float width = static_cast<float>(texture->Width());
  const float height = static_cast<float>(texture->Height());
  // A rect at x = 32, 64 wide, in a 256-wide texture gives u = 0.125 and width 0.25.
  return {rect_.x / width, rect_.y / height, rect_.width / width, rect_.height / height};
}

}  // namespace platform
