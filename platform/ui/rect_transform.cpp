/*
 * Resolves an element's placement by starting from the root canvas's frame, or a screen-sized one,
 * and applying ChildFrame once per level down to the element. Nothing is cached, so each call
 * walks the whole chain again and sees the current anchors, scales and screen size.
 */
#include "platform/ui/rect_transform.h"

#include "platform/render/screen.h"
#include "platform/ui/canvas.h"

#include <algorithm>
#include <vector>

namespace platform {

LIPSTICK_REGISTER(RectTransform, "RectTransform");

Rect UiFrame::ScreenRect() const {
  const Vector2 a = ToScreen({rect.XMin(), rect.YMin()});
  const Vector2 b = ToScreen({rect.XMax(), rect.YMax()});
  return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent) const {
  const Rect& area = parent.rect;
  const Vector2 areaMin{area.XMin(), area.YMin()};
  const Vector2 boxMin = areaMin + Vector2::Scale(anchorMin_, area.Size());
  const Vector2 boxMax = areaMin + Vector2::Scale(anchorMax_, area.Size());
  const Vector2 box = boxMax - boxMin;
  // With equal anchors the box is empty and sizeDelta is the size itself. With anchors 0 and 1
  // across a parent 720 wide, a sizeDelta of -40 gives 680.
  const Vector2 size = box + sizeDelta_;
  const Vector2 pivotPoint = boxMin + Vector2::Scale(box, pivot_) + anchoredPosition_;
  const Vector3 localScale = GetTransform()->LocalScale();

  UiFrame frame;
  // Putting the pivot at local zero makes the scale in ToScreen act about it: width 680 and pivot
  // 0.5 span -340 to 340.
  frame.rect = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  frame.origin = parent.ToScreen(pivotPoint);
  frame.scale = Vector2::Scale(parent.scale, {localScale.x, localScale.y});
  return frame;
}

UiFrame RectTransform::Frame() const {
  // The chain from this element up to (not including) its root canvas.
  std::vector<const Transform*> chain;
  const Canvas* canvas = Canvas::RootOf(GetSceneObject());
  const Transform* stop = canvas ? canvas->GetTransform() : nullptr;
  // The root canvas is left out because RootFrame already stands for it; a RectTransform on the
  // canvas object is therefore ignored.
  for (const Transform* t = GetTransform(); t != nullptr && t != stop; t = t->Parent()) chain.push_back(t);

  UiFrame frame;
  if (canvas != nullptr) {
    frame = canvas->RootFrame();
  } else {
    frame.rect = {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  }
  // The chain was collected from the element upwards, so it is applied in reverse. An object
  // without a RectTransform passes its parent's frame on unchanged, and its local scale is
  // ignored.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (const auto* rect = (*it)->GetSceneObject()->GetComponent<RectTransform>()) frame = rect->ChildFrame(frame);
  return frame;
}

void RectTransform::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("anchorMin", anchorMin_);
  t.Field("anchorMax", anchorMax_);
  t.Field("pivot", pivot_);
  t.Field("sizeDelta", sizeDelta_);
  t.Field("anchoredPosition", anchoredPosition_);
}

}  // namespace platform
