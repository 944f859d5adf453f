// Physics queries and the fixed step.
//
// Ray casts find the nearest collider along a ray, within a distance, on the
// layers of a mask (bit n = layer n). Triggers are hit too. A ray that starts
// inside a box or sphere does not hit that collider, and mesh colliders are
// hit on their front faces only.
//
// The fixed step: in the engine's physics phase, scaled time is gathered and
// the world steps every Time::FixedDeltaTime() seconds of it (0..n steps a
// frame; none while the time scale is 0). Each step runs FixedUpdate on the
// running behaviours (Time::DeltaTime() is the fixed step meanwhile), then
// decides which trigger colliders touch which colliders of other scene
// objects and delivers OnTriggerEnter, OnTriggerStay (every later step
// while they touch) and OnTriggerExit (also when one side is disabled,
// deactivated or destroyed) to the behaviours of both scene objects, each
// given the other's collider. Disabled behaviours on an active scene object
// receive contacts too. The collider passed on an
// exit after a destruction has been destroyed: test it with IsAlive().
#pragma once

#include "platform/base/math.h"
#include "platform/base/ray.h"
#include "platform/physics/collider.h"

#include <limits>
#include <vector>

namespace platform {

class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;  // unit length, facing the ray
  float distance = 0;
  Collider* collider = nullptr;
  // Interpolated from the hit triangle's uv on a mesh collider; (0, 0) otherwise.
  Vector2 textureCoord;
  // The hit triangle of a mesh collider; -1 otherwise.
  int triangleIndex = -1;
  Transform* transform = nullptr;
};

class Physics {
 public:
  // A layer index: objects on it are left out of the default mask.
  static constexpr int kIgnoreRaycastLayer = 2;
  // Every layer except kIgnoreRaycastLayer.
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr int kAllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest hit. False (and `hit` untouched) when nothing is hit, when
  // the direction is zero or when maxDistance is not positive.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers);
  // Every hit along the ray, nearest first, one per collider.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers);
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers);
};

class Engine;
class SceneObject;

// Frame step 3: the fixed steps due in this frame, each running FixedUpdate
// and then deciding trigger contacts (enter, stay, exit).
void StepPhysics(Engine& engine);

// The world's pointer picker: the object of the nearest collider on the main
// camera's ray through the screen point, or nullptr.
SceneObject* ObjectUnderPointer(Vector2 screenPosition);

}  // namespace platform
