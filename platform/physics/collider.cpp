/*
 * Keeps each collider's membership in the engine's collision world in step with its state, and
 * hands out the shapes that world builds. Enabling, waking, activation changes, destruction and
 * reading fields all end in RefreshRegistration, which adds or removes the collider only on a
 * change. The world sits in a per-engine slot beside its factory and is made when first asked for.
 */
#include "platform/physics/collider.h"

#include "platform/base/log.h"
#include "platform/physics/collision_world.h"
#include "platform/scene/engine.h"

namespace platform {

LIPSTICK_REGISTER(Collider, "Collider");
LIPSTICK_REGISTER(BoxCollider, "BoxCollider");
LIPSTICK_REGISTER(SphereCollider, "SphereCollider");
LIPSTICK_REGISTER(MeshCollider, "MeshCollider");

void Collider::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshRegistration();
}

void Collider::RefreshRegistration() {
  const SceneObject* object = GetSceneObject();
  const bool wanted = enabled_ && !IsDestroyed() && object != nullptr && object->ActiveInHierarchy();
  // Stopping when nothing changed makes repeated calls harmless: Add and Remove alternate for a
  // given collider. Without an engine, registered_ keeps its old value.
  if (wanted == registered_ || !Engine::Exists()) return;
  registered_ = wanted;
  if (wanted) {
    if (CollisionWorld* world = GetCollisionWorld(Engine::Current())) world->Add(this);
  } else if (CollisionWorld* world = FindCollisionWorld(Engine::Current())) {
    // Found rather than made, so a departing collider never causes a world to be built.
    world->Remove(this);
  }
}

// Friendship is not inherited, so backends deriving from CollisionWorld reach the private field
// through this.
size_t& CollisionWorld::PlaceOf(Collider& collider) { return collider.worldPlace_; }

namespace {
struct WorldSlot {
  CollisionWorldFactory make;
  std::unique_ptr<CollisionWorld> world;
  bool reportedMissing = false;
};
}  // namespace

void SetCollisionWorld(Engine& engine, CollisionWorldFactory make) {
  engine.Service<WorldSlot>().make = std::move(make);
}

CollisionWorld* GetCollisionWorld(Engine& engine) {
  WorldSlot& slot = engine.Service<WorldSlot>();
  // A world already made stays, even if SetCollisionWorld later installs another factory. A
  // factory that returns nullptr is tried again on the next call, but the warning is logged once.
  if (slot.world == nullptr && slot.make) slot.world = slot.make();
  if (slot.world == nullptr && !slot.reportedMissing) {
    slot.reportedMissing = true;
    Log::Warning(
        "Physics: no collision world is registered (a backend's init, such as RegisterBulletPhysics): "
        "colliders are left out, rays hit nothing");
  }
  return slot.world.get();
}

CollisionWorld* FindCollisionWorld(Engine& engine) {
  auto* slot = engine.FindService<WorldSlot>();
  return slot != nullptr ? slot->world.get() : nullptr;
}

void Collider::EngineDestroy() { RefreshRegistration(); }

void Collider::Transfer(FieldTransfer& t) {
  // Written straight to the field, bypassing SetEnabled, hence the refresh below.
  t.Field("enabled", enabled_);
  t.Field("isTrigger", isTrigger);
  // A stage file read into a live collider may have changed the flag.
  if (t.Reading()) RefreshRegistration();
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  shape.center = center;
  shape.size = size;
  return shape;
}

void BoxCollider::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("center", center);
  t.Field("size", size);
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.center = center;
  shape.radius = radius;
  return shape;
}

void SphereCollider::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("center", center);
  t.Field("radius", radius);
}

const Mesh* MeshCollider::ActiveMesh() const {
  // Looked up on each call, so a mesh swapped on the MeshFilter appears in the next Shape().
  if (const Mesh* own = sharedMesh.Get()) return own;
  const auto* filter = GetComponent<MeshFilter>();
  return filter != nullptr ? filter->mesh.Get() : nullptr;
}

ColliderShape MeshCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Mesh;
  shape.mesh = ActiveMesh();
  return shape;
}

void MeshCollider::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("sharedMesh", sharedMesh);
}

}  // namespace platform
