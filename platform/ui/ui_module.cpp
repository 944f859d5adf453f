/*
 * Registers the UI's component types with the engine and hooks its drawing and pointer picking
 * into the render and input modules.
 */
#include "platform/ui/ui_module.h"

#include "platform/input/pointer_events.h"
#include "platform/render/screen_overlay.h"
#include "platform/scene/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"

namespace platform {

void RegisterUi(Engine& engine) {
  // Nothing below is registered when BeginModule returns false; the names listed are the modules
  // the hooks belong to.
  if (!engine.BeginModule("ui", {"render", "input"})) return;
  engine.Types().Add<Canvas, RectTransform, Graphic, RaycastTarget, Image, Text, CanvasGroup, Button>();
  ScreenOverlay::AddProvider(engine, DrawUi);
  SetPointerPicker(PickerLayer::Ui, UiObjectUnderPointer);
}

}  // namespace platform
