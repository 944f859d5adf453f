// Walks of the UI: every graphic of the enabled root canvases in drawing
// order, with its placement, its canvas groups' alpha and whether they let
// pointer rays reach it; and the pointer ray cast built on that walk.
#pragma once

#include "platform/base/math.h"
#include "platform/ui/graphic.h"

#include <functional>
#include <vector>

namespace platform {

struct UiVisit {
  Graphic& graphic;
  UiDrawState state;
  // No canvas group on the way down clears blocksRaycasts.
  bool groupsPassRays = true;
};

void ForEachGraphic(const std::function<void(const UiVisit&)>& visit);

// The topmost graphic under the screen point that takes pointer rays, or
// nullptr.
Graphic* RaycastUi(Vector2 screenPosition);

// The UI's screen overlay: every graphic's quads in drawing order.
void DrawUi(std::vector<ScreenQuad>& out);
// The UI's pointer picker: the object of RaycastUi's graphic, or nullptr.
SceneObject* UiObjectUnderPointer(Vector2 screenPosition);

}  // namespace platform
