/*
 * Hooks StepTweens into the engine's Tweens frame phase, unless BeginModule returns false.
 */
#include "platform/tween/tween_module.h"

#include "platform/scene/engine.h"
#include "platform/tween/tween.h"

namespace platform {

void RegisterTween(Engine& engine) {
  if (!engine.BeginModule("tween", {"animation", "ui"})) return;
  engine.AddFrameHook(FramePhase::Tweens, [&engine] { StepTweens(engine); });
}

}  // namespace platform
