#include "libs/core/core_module.h"

#include "libs/core/debug/common_debug_data.h"
#include "libs/core/debug/debug_settings.h"
#include "libs/core/debug/fps_hud.h"
#include "libs/core/transform_rotate.h"
#include "platform/scene/engine.h"

namespace Brenn::Core {

void RegisterCore(platform::Engine& engine) {
  if (!engine.BeginModule("Brenn.Core", {"ui", "tween"})) return;
  engine.Types()
      .Add<DebugSettings, ModuleDebugDataRoot, EditorOnlyDebugDataRoot, CommonDebugData, FpsHud, TransformRotate>();
}

}  // namespace Brenn::Core
