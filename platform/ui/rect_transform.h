// The placement of a UI element, a component beside its Transform. Inside
// the parent's rectangle, the anchors (fractions of the parent, origin at the
// bottom left) give a reference box; the element's size is that box's size
// plus sizeDelta, and its pivot sits at the anchors' pivot-weighted point
// plus anchoredPosition. Units are canvas units (reference pixels); the root
// canvas maps them to screen pixels. The Transform adds its local scale,
// about the pivot, to the element and everything below it; its position and
// rotation play no part in the layout.
#pragma once

#include "platform/base/math.h"
#include "platform/scene/scene.h"

namespace platform {

// Where a UI element lies: `rect` in its own units with the pivot at the
// origin, and the map of those units to screen pixels
// (screen = origin + scale * local).
struct UiFrame {
  Rect rect;
  Vector2 origin;
  Vector2 scale{1, 1};

  Vector2 ToScreen(Vector2 local) const { return {origin.x + scale.x * local.x, origin.y + scale.y * local.y}; }
  // `rect` in screen pixels (normalised if a scale is negative).
  Rect ScreenRect() const;
};

class RectTransform final : public Component {
  LIPSTICK_OBJECT(RectTransform, Component)

 public:
  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 anchor) { anchorMin_ = anchor; }
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 anchor) { anchorMax_ = anchor; }
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 pivot) { pivot_ = pivot; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 size) { sizeDelta_ = size; }
  Vector2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 position) { anchoredPosition_ = position; }

  // The element's rectangle in its own units, pivot at the origin (its size
  // is the element's size in canvas units).
  Rect LocalRect() const { return Frame().rect; }
  // The element's rectangle in screen pixels, origin at the bottom left.
  Rect GetScreenRect() const { return Frame().ScreenRect(); }
  // The full placement, resolved from the root canvas down (an element
  // outside any canvas is placed in a parent of the screen's size).
  UiFrame Frame() const;

  // The frame of this element inside its parent's frame.
  UiFrame ChildFrame(const UiFrame& parent) const;

  void Transfer(FieldTransfer& t) override;

 private:
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchoredPosition_;
};

}  // namespace platform
