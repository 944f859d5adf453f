// The physics backend's init: the engine's collision world on Bullet.
#pragma once

namespace platform {

class Engine;

void RegisterBulletPhysics(Engine& engine);

}  // namespace platform
