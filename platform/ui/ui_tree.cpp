/*
 * Walks the active objects under each root canvas depth first, parents before children, handing
 * placement, alpha and ray blocking down by value so that siblings do not affect each other.
 * Drawing and ray casting share this one order: DrawUi appends quads in it, and RaycastUi keeps
 * the last hit, which is the one drawn on top.
 */
#include "platform/ui/ui_tree.h"

#include "platform/input/pointer_events.h"

#include "platform/scene/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"

namespace platform {

namespace {

struct Walk {
  const std::function<void(const UiVisit&)>& visit;
  float canvasScale;

  // `placed`: the object has a RectTransform, or is the canvas itself.
  void Node(const SceneObject& object, UiFrame frame, float alpha, bool passRays, bool placed) const {
    if (!object.ActiveInHierarchy()) return;
    // Groups are applied before the object's own graphics, so they cover those too. Alphas
    // multiply (0.5 inside 0.5 gives 0.25), and once an enabled group blocks rays no group further
    // down can let them through again.
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
      if (!group->Enabled()) continue;
      alpha *= group->Alpha();
      passRays = passRays && group->BlocksRaycasts();
    }
    for (Graphic* graphic : object.GetComponents<Graphic>())
      if (placed && graphic->IsActiveAndEnabled()) visit({*graphic, {frame, alpha, canvasScale}, passRays});
    // The list is copied: a visit may reparent objects.
    const std::vector<Transform*> children = object.GetTransform()->Children();
    for (const Transform* child : children) {
      const SceneObject& below = *child->GetSceneObject();
      const auto* rect = below.GetComponent<RectTransform>();
      // A child without a RectTransform draws nothing itself but passes its parent's frame on to
      // its own children.
      Node(below, rect ? rect->ChildFrame(frame) : frame, alpha, passRays, rect != nullptr);
    }
  }
};

}  // namespace

void DrawUi(std::vector<ScreenQuad>& out) {
  if (!Engine::Exists()) return;
  ForEachGraphic([&out](const UiVisit& v) { v.graphic.Draw(v.state, out); });
}

SceneObject* UiObjectUnderPointer(Vector2 screenPosition) {
  Graphic* graphic = RaycastUi(screenPosition);
  return graphic != nullptr ? graphic->GetSceneObject() : nullptr;
}

void ForEachGraphic(const std::function<void(const UiVisit&)>& visit) {
  for (const Canvas* canvas : Canvas::RootCanvases()) {
    const Walk walk{visit, canvas->ScaleFactor()};
    walk.Node(*canvas->GetSceneObject(), canvas->RootFrame(), 1.0f, true, true);
  }
}

Graphic* RaycastUi(Vector2 screenPosition) {
  Graphic* topmost = nullptr;
  ForEachGraphic([&](const UiVisit& v) {
    // Alpha plays no part, so a fully transparent graphic still takes the pointer.
    if (v.groupsPassRays && v.graphic.RaycastTarget() && v.state.frame.ScreenRect().Contains(screenPosition))
      topmost = &v.graphic;
  });
  return topmost;
}

}  // namespace platform
