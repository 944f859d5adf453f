// RayUtil: rays from a camera through a screen, viewport or world point, ray
// casts into the physics scene, and the point where a ray crosses a plane of
// fixed x, y or z (the world position under a screen point).
//
// Layer masks have bit n for layer n; the default, -5, is every layer but
// "Ignore Raycast" (2). A missing camera is logged, and the operation gives
// no hit, an empty ray or the origin.
#pragma once

#include "platform/base/ray.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace Brenn::Core {

class RayUtil {
 public:
  static constexpr float kInfinity = platform::Physics::kInfinity;
  static constexpr int kDefaultLayers = platform::Physics::kDefaultRaycastLayers;

  static platform::Ray GetRayByScreenPos(const platform::Camera* camera, platform::Vector3 screenPos);
  static platform::Ray GetRayByViewPort(const platform::Camera* camera, platform::Vector3 viewPort);
  // From the camera's own position (not its near plane) towards the point,
  // whatever the projection; a point at the camera gives a zero direction.
  static platform::Ray GetRayByWorldPos(const platform::Camera* camera, platform::Vector3 worldPos);

  // True when something was hit, which is then in `hit`.
  static bool RaycastByScreenPos(const platform::Camera* camera, platform::Vector3 screenPos, platform::RaycastHit& hit,
                                 float maxDistance = kInfinity, int layerMask = kDefaultLayers);
  // The nearest collider hit, or nullptr.
  static platform::Collider* RaycastByScreenPos(const platform::Camera* camera, platform::Vector3 screenPos,
                                                float maxDistance = kInfinity, int layerMask = kDefaultLayers);
  static bool RaycastByViewPort(const platform::Camera* camera, platform::Vector3 viewPort, platform::RaycastHit& hit,
                                float maxDistance, int layerMask = kDefaultLayers);
  static platform::Collider* RaycastByViewPort(const platform::Camera* camera, platform::Vector3 viewPort,
                                               float maxDistance = kInfinity, int layerMask = kDefaultLayers);
  static bool RaycastByWorldPos(const platform::Camera* camera, platform::Vector3 worldPos, platform::RaycastHit& hit,
                                float maxDistance = kInfinity, int layerMask = kDefaultLayers);
  static platform::Collider* RaycastByWorldPos(const platform::Camera* camera, platform::Vector3 worldPos,
                                               float maxDistance = kInfinity, int layerMask = kDefaultLayers);
  static platform::Collider* Raycast(const platform::Ray& ray, float maxDistance, int layerMask = kDefaultLayers);

  // The point of the ray whose x (y, z) is the given value, in front of the
  // origin or behind it. A ray parallel to the plane gives infinite or NaN
  // coordinates, which callers that meet such rays test for.
  static platform::Vector3 GetWorldPosByX(const platform::Ray& ray, float worldPosX);
  static platform::Vector3 GetWorldPosByY(const platform::Ray& ray, float worldPosY);
  static platform::Vector3 GetWorldPosByZ(const platform::Ray& ray, float worldPosZ);
  // The same for the camera's ray through the screen point.
  static platform::Vector3 GetWorldPosByX(const platform::Camera* camera, platform::Vector3 screenPos, float worldPosX);
  static platform::Vector3 GetWorldPosByY(const platform::Camera* camera, platform::Vector3 screenPos, float worldPosY);
  static platform::Vector3 GetWorldPosByZ(const platform::Camera* camera, platform::Vector3 screenPos, float worldPosZ);

 private:
  static platform::Vector3 PointAt(const platform::Ray& ray, int axis, float value);
};

}  // namespace Brenn::Core
