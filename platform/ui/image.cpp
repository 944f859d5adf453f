#include "platform/ui/image.h"

namespace platform {

LIPSTICK_REGISTER(Image, "Image");

namespace {

// Keeps the first `amount` of [start, start + length), from the far end when
// `fromEnd`.
void Cut(float& start, float& length, float amount, bool fromEnd) {
  if (fromEnd) start += length * (1 - amount);
  length *= amount;
}

}  // namespace

void Image::SetNativeSize() {
  const Sprite* sprite = sprite_.Get();
  RectTransform* rect = GetRectTransform();
  if (sprite == nullptr || rect == nullptr) return;
  // Canvas units are reference pixels: a sprite of 100 pixels per unit is
  // shown one to one.
  const float unitsPerPixel = 100.0f / sprite->PixelsPerUnit();
  rect->SetAnchorMax(rect->AnchorMin());
  rect->SetSizeDelta(sprite->NativeSize() * unitsPerPixel);
}

void Image::Draw(const UiDrawState& state, std::vector<ScreenQuad>& out) const {
  ScreenQuad quad;
  quad.rect = state.frame.ScreenRect();
  quad.color = DrawColor(state);
  if (const Sprite* sprite = sprite_.Get()) {
    quad.texture = sprite->GetTexture();
    quad.uv = sprite->UvRect();
  }
  if (type_ == ImageType::Filled) {
    const float amount = Mathf::Clamp01(fillAmount_);
    if (amount <= 0) return;
    const bool fromEnd = fillOrigin_ == FillOrigin::End;
    if (fillMethod_ == FillMethod::Horizontal) {
      Cut(quad.rect.x, quad.rect.width, amount, fromEnd);
      Cut(quad.uv.x, quad.uv.width, amount, fromEnd);
    } else {
      Cut(quad.rect.y, quad.rect.height, amount, fromEnd);
      Cut(quad.uv.y, quad.uv.height, amount, fromEnd);
    }
  }
  if (quad.color.a <= 0 || quad.rect.width <= 0 || quad.rect.height <= 0) return;
  out.push_back(quad);
}

void Image::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("sprite", sprite_);
  t.Field("imageType", type_);  // "type" names the component in stage files
  t.Field("fillMethod", fillMethod_);
  t.Field("fillOrigin", fillOrigin_);
  t.Field("fillAmount", fillAmount_, 0, 1);
  if (t.Reading()) fillAmount_ = Mathf::Clamp01(fillAmount_);
}

}  // namespace platform
