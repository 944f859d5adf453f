// The base of everything a canvas draws and of what takes pointer rays:
// a colour and the raycastTarget flag. A graphic needs a RectTransform on
// its scene object; without one it neither draws nor takes rays.
// RaycastTarget is a graphic that draws nothing yet takes pointer rays
// (an invisible hit area).
#pragma once

#include "platform/base/math.h"
#include "platform/render/screen_overlay.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"

#include <vector>

namespace platform {

// What a graphic needs to draw itself: its placement, the alpha of its
// canvas groups, and the screen pixels per canvas unit of its canvas.
struct UiDrawState {
  UiFrame frame;
  float alpha = 1;
  float canvasScale = 1;
};

class Graphic : public Behaviour {
  LIPSTICK_OBJECT(Graphic, Behaviour)

 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  RectTransform* GetRectTransform() const { return GetComponent<RectTransform>(); }

  // Appends this graphic's quads in screen pixels.
  virtual void Draw(const UiDrawState& state, std::vector<ScreenQuad>& out) const = 0;

  void Transfer(FieldTransfer& t) override;

 protected:
  // The colour with the canvas groups' alpha.
  Color DrawColor(const UiDrawState& state) const { return {color_.r, color_.g, color_.b, color_.a * state.alpha}; }

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

class RaycastTarget : public Graphic {
  LIPSTICK_OBJECT(RaycastTarget, Graphic)

 public:
  void Draw(const UiDrawState&, std::vector<ScreenQuad>&) const override {}
};

}  // namespace platform
