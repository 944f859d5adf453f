// The collision world of one engine: one collision object per registered
// collider, without dynamics. Implemented by the Bullet backend
// (physics/bullet/collision_world.cpp, a btCollisionWorld); no Bullet type
// appears here.
//
// Supported: boxes, spheres and triangle meshes (scaled, rebuilt when the
// mesh changes), ray casts with layer masks, and contacts between trigger
// colliders and any other collider. Not supported: rigid bodies, mesh
// against mesh contacts (Bullet has no concave pair test), a layer
// collision matrix.
//
// The world is a per-engine service; colliders add and remove themselves.
#pragma once

#include "platform/physics/physics.h"

#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Collider;

class CollisionWorld {
 public:
  CollisionWorld();
  ~CollisionWorld();
  CollisionWorld(const CollisionWorld&) = delete;
  CollisionWorld& operator=(const CollisionWorld&) = delete;

  void Add(Collider* collider);
  void Remove(Collider* collider);
  size_t ColliderCount() const;
  // Whether any collider is a trigger now (no trigger, no contacts to look for).
  bool HasTriggers() const;

  // Hits along a unit direction within maxDistance on the layers of the
  // mask, nearest first: only the nearest when `all` is false, else the
  // nearest of each collider. Brings every collider up to date first.
  std::vector<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool all);

  // The pairs of colliders, at least one of them a trigger, that touch or
  // overlap now; each pair once, the trigger first, in a stable order.
  // Brings every collider up to date first.
  std::vector<std::pair<Collider*, Collider*>> TouchingTriggerPairs();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
