// Colliders: the shapes that ray casts hit and trigger volumes overlap.
//
// A collider follows its scene object's transform (world position, rotation
// and lossy scale); the physics world reads them before every query and every
// fixed step, so moving an object needs no extra call. It takes part while it
// is enabled and its scene object is active in the hierarchy; its layer is the
// scene object's layer. A trigger is hit by ray casts like any other collider
// and reports enter, stay and exit contacts at the fixed step.
#pragma once

#include "platform/base/math.h"
#include "platform/render/mesh.h"
#include "platform/scene/scene.h"

namespace platform {

// The geometry a collider asks the physics world to build, in the local
// space of its transform.
struct ColliderShape {
  enum class Kind { Box, Sphere, Mesh };
  Kind kind = Kind::Box;
  Vector3 center;
  Vector3 size = Vector3::One();  // box
  float radius = 0.5f;            // sphere
  const Mesh* mesh = nullptr;     // mesh; nullptr leaves the collider out
};

class Collider : public Component {
  LIPSTICK_OBJECT(Collider, Component)

 public:
  bool isTrigger = false;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // In the physics world now: enabled, on an active scene object, not destroyed.
  bool Registered() const { return registered_; }

  virtual ColliderShape Shape() const = 0;

  void Transfer(FieldTransfer& t) override;

 protected:
  void EngineAwake() override { RefreshRegistration(); }
  void EngineActiveChanged() override { RefreshRegistration(); }
  void EngineDestroy() override;

 private:
  void RefreshRegistration();
  friend class CollisionWorld;

  bool enabled_ = true;
  bool registered_ = false;
  size_t worldPlace_ = 0;  // the collision world's, while registered
};

class BoxCollider final : public Collider {
  LIPSTICK_OBJECT(BoxCollider, Collider)

 public:
  Vector3 center;
  Vector3 size = Vector3::One();

  ColliderShape Shape() const override;
  void Transfer(FieldTransfer& t) override;
};

// The radius scales with the largest absolute component of the lossy scale.
class SphereCollider final : public Collider {
  LIPSTICK_OBJECT(SphereCollider, Collider)

 public:
  Vector3 center;
  float radius = 0.5f;

  ColliderShape Shape() const override;
  void Transfer(FieldTransfer& t) override;
};

// A triangle mesh: its own `sharedMesh` when set, else the mesh of the
// MeshFilter beside it. The physics shape is rebuilt when the mesh's
// revision changes. Ray casts hit the front faces only and report the hit
// triangle and its interpolated texture coordinate.
class MeshCollider final : public Collider {
  LIPSTICK_OBJECT(MeshCollider, Collider)

 public:
  Ref<Mesh> sharedMesh;

  // The mesh in use, or nullptr.
  const Mesh* ActiveMesh() const;
  ColliderShape Shape() const override;
  void Transfer(FieldTransfer& t) override;
};

}  // namespace platform
