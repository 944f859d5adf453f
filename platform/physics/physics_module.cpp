/*
 * Hooks collider types, fixed steps and the world's pointer picker into an engine, unless
 * BeginModule declines.
 */
#include "platform/physics/physics_module.h"

#include "platform/input/pointer_events.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/engine.h"

namespace platform {

void RegisterPhysics(Engine& engine) {
  if (!engine.BeginModule("physics", {"render", "input"})) return;
  engine.Types().Add<Collider, BoxCollider, SphereCollider, MeshCollider>();
  // The hook captures the engine by reference, so it must not outlive it.
  engine.AddFrameHook(FramePhase::Physics, [&engine] { StepPhysics(engine); });
  SetPointerPicker(PickerLayer::World, ObjectUnderPointer);
}

}  // namespace platform
