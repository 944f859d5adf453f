// The physics module's init: the colliders, frame step 3 (fixed steps and
// trigger contacts) and the world's pointer picker, asked after the UI's.
// The collision world itself comes from a backend (RegisterBulletPhysics).
#pragma once

namespace platform {

class Engine;

void RegisterPhysics(Engine& engine);

}  // namespace platform
