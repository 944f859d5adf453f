#include "libs/layout/layout_module.h"

#include "libs/layout/com_ui_drag_operation_control.h"
#include "libs/layout/common_collider_trigger.h"
#include "libs/layout/common_mark_raycast.h"
#include "libs/layout/long_press_or_click_event_trigger.h"
#include "libs/layout/popup_anim.h"
#include "libs/layout/safe_area_child_anti_fitter.h"
#include "libs/layout/safe_area_fitter.h"
#include "libs/layout/set_sorting_layer.h"
#include "platform/scene/engine.h"

namespace Ferrano {

void RegisterLayout(platform::Engine& engine) {
  if (!engine.BeginModule("Ferrano.Layout", {"ui", "physics", "tween"})) return;
  engine.Types()
      .Add<SafeAreaFitter, SafeAreaChildAntiFitter, ::LongPressOrClickEventTrigger, ::ComUiDragOperationControl,
           ::CommonColliderTrigger, ::CommonMarkRaycast, ::SetSortingLayer, ::PopupAnim>();
}

}  // namespace Ferrano
