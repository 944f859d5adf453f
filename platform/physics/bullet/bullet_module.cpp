/*
 * Hands an engine the function that makes Bullet collision worlds, once its module has begun.
 */
#include "platform/physics/bullet/bullet_module.h"

#include "platform/physics/bullet/collision_world.h"
#include "platform/scene/engine.h"

namespace platform {

void RegisterBulletPhysics(Engine& engine) {
  // On false, this leaves the engine's collision world setting alone.
  if (!engine.BeginModule("physics/bullet", {"physics"})) return;
  SetCollisionWorld(engine, MakeBulletCollisionWorld);
}

}  // namespace platform
