// The collision world on Bullet (a btCollisionWorld without dynamics).
#pragma once

#include "platform/physics/collision_world.h"

#include <memory>

namespace platform {

std::unique_ptr<CollisionWorld> MakeBulletCollisionWorld();

}  // namespace platform
