// A UI image: its sprite (or, without one, a plain rectangle) stretched over
// the element's rectangle and tinted by its colour. A filled image shows
// only the first `fillAmount` (0..1) of itself, cut horizontally from the
// left or right or vertically from the bottom or top, texture coordinates cut
// alike (progress bars).
#pragma once

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace platform {

enum class ImageType { Simple = 0, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };
// Where a fill starts: Left or Bottom is 0, Right or Top is 1.
enum class FillOrigin { Start = 0, End = 1 };

class Image : public Graphic {
  LIPSTICK_OBJECT(Image, Graphic)

 public:
  Sprite* GetSprite() const { return sprite_.Get(); }
  void SetSprite(Sprite* sprite) { sprite_ = sprite; }
  ImageType GetImageType() const { return type_; }
  void SetImageType(ImageType type) { type_ = type; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  FillOrigin GetFillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

  // Sizes the element to the sprite's pixels (at 100 pixels per unit) and
  // collapses its anchors onto the minimum anchor. Does nothing without a sprite or a RectTransform.
  void SetNativeSize();

  void Draw(const UiDrawState& state, std::vector<ScreenQuad>& out) const override;
  void Transfer(FieldTransfer& t) override;

 private:
  Ref<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = FillOrigin::Start;
  float fillAmount_ = 1;
};

}  // namespace platform
