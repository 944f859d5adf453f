// The collision world of one engine: one collision object per registered
// collider, without dynamics. A physics backend implements it
// (physics/bullet, a btCollisionWorld) and installs it with
// SetCollisionWorld; no backend type appears here. Without one, colliders
// register nowhere, rays hit nothing and triggers touch nothing, and the
// first collider says so once.
//
// Supported by the Bullet backend: boxes, spheres and triangle meshes
// (scaled, rebuilt when the mesh changes), ray casts with layer masks, and
// contacts between trigger colliders and any other collider. Not supported:
// rigid bodies, mesh against mesh contacts (Bullet has no concave pair
// test), a layer collision matrix.
//
// The world is a per-engine service; colliders add and remove themselves.
#pragma once

#include "platform/physics/physics.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Collider;
class Engine;

class CollisionWorld {
 public:
  virtual ~CollisionWorld() = default;

  virtual void Add(Collider* collider) = 0;
  virtual void Remove(Collider* collider) = 0;
  virtual size_t ColliderCount() const = 0;
  // Whether any collider is a trigger now (no trigger, no contacts to look for).
  virtual bool HasTriggers() const = 0;
  // Hits along a unit direction within maxDistance on the layers of the
  // mask, nearest first: only the nearest when `all` is false, else the
  // nearest of each collider. Brings every collider up to date first.
  virtual std::vector<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                          bool all) = 0;
  // The pairs of colliders, at least one of them a trigger, that touch or
  // overlap now; each pair once, the trigger first, in a stable order.
  // Brings every collider up to date first.
  virtual std::vector<std::pair<Collider*, Collider*>> TouchingTriggerPairs() = 0;

 protected:
  // The collider's place in the world's own list, kept on the collider so
  // that finding it costs the same however many there are.
  static size_t& PlaceOf(Collider& collider);
};

using CollisionWorldFactory = std::function<std::unique_ptr<CollisionWorld>()>;
// Installed by the physics backend's init.
void SetCollisionWorld(Engine& engine, CollisionWorldFactory make);
// The engine's world, made on first need; nullptr without a backend.
CollisionWorld* GetCollisionWorld(Engine& engine);
// The world if it has been made.
CollisionWorld* FindCollisionWorld(Engine& engine);

}  // namespace platform
