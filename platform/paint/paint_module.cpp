/*
 * Adds the three painting component types to the engine's types, unless BeginModule returns false.
 */
#include "platform/paint/paint_module.h"

#include "platform/paint/paint.h"
#include "platform/scene/engine.h"

namespace platform {

void RegisterPaint(Engine& engine) {
  if (!engine.BeginModule("paint", {"physics"})) return;
  engine.Types().Add<PaintDecal, Paintable, HitBetween>();
}

}  // namespace platform
