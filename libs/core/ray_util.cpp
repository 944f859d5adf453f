#include "libs/core/ray_util.h"

#include "libs/core/missing.h"

#include <cmath>
#include <limits>

namespace Brenn::Core {

using platform::Camera;
using platform::Collider;
using platform::Ray;
using platform::RaycastHit;
using platform::Vector3;

namespace {

// A ray that hits nothing: no direction.
Ray NoRay() { return Ray(Vector3::Zero(), Vector3::Zero()); }

Collider* ColliderOf(const Ray& ray, float maxDistance, int layerMask) {
  RaycastHit hit{};
  return platform::Physics::Raycast(ray, hit, maxDistance, layerMask) ? hit.collider : nullptr;
}

// numerator / denominator as IEEE arithmetic gives it, without dividing by 0
// (which the language leaves undefined): an infinity of the quotient's sign,
// or NaN for 0 / 0.
float Quotient(float numerator, float denominator) {
  if (denominator != 0.0f) return numerator / denominator;
  if (numerator == 0.0f || std::isnan(numerator)) return std::numeric_limits<float>::quiet_NaN();
  const bool negative = std::signbit(numerator) != std::signbit(denominator);
  return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
}

}  // namespace

Ray RayUtil::GetRayByScreenPos(const Camera* camera, Vector3 screenPos) {
  if (detail::Missing(camera, "RayUtil->GetRayByScreenPos", "camera")) return NoRay();
  return camera->ScreenPointToRay(screenPos);
}

Ray RayUtil::GetRayByViewPort(const Camera* camera, Vector3 viewPort) {
  if (detail::Missing(camera, "RayUtil->GetRayByViewPort", "camera")) return NoRay();
  return camera->ViewportPointToRay(viewPort);
}

Ray RayUtil::GetRayByWorldPos(const Camera* camera, Vector3 worldPos) {
  if (detail::Missing(camera, "RayUtil->GetRayByWorldPos", "camera")) return NoRay();
  const Vector3 origin = camera->GetTransform()->Position();
  return Ray(origin, worldPos - origin);
}

bool RayUtil::RaycastByScreenPos(const Camera* camera, Vector3 screenPos, RaycastHit& hit, float maxDistance,
                                 int layerMask) {
  return platform::Physics::Raycast(GetRayByScreenPos(camera, screenPos), hit, maxDistance, layerMask);
}

Collider* RayUtil::RaycastByScreenPos(const Camera* camera, Vector3 screenPos, float maxDistance, int layerMask) {
  return ColliderOf(GetRayByScreenPos(camera, screenPos), maxDistance, layerMask);
}

bool RayUtil::RaycastByViewPort(const Camera* camera, Vector3 viewPort, RaycastHit& hit, float maxDistance,
                                int layerMask) {
  return platform::Physics::Raycast(GetRayByViewPort(camera, viewPort), hit, maxDistance, layerMask);
}

Collider* RayUtil::RaycastByViewPort(const Camera* camera, Vector3 viewPort, float maxDistance, int layerMask) {
  return ColliderOf(GetRayByViewPort(camera, viewPort), maxDistance, layerMask);
}

bool RayUtil::RaycastByWorldPos(const Camera* camera, Vector3 worldPos, RaycastHit& hit, float maxDistance,
                                int layerMask) {
  return platform::Physics::Raycast(GetRayByWorldPos(camera, worldPos), hit, maxDistance, layerMask);
}

Collider* RayUtil::RaycastByWorldPos(const Camera* camera, Vector3 worldPos, float maxDistance, int layerMask) {
  return ColliderOf(GetRayByWorldPos(camera, worldPos), maxDistance, layerMask);
}

Collider* RayUtil::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  return ColliderOf(ray, maxDistance, layerMask);
}

Vector3 RayUtil::PointAt(const Ray& ray, int axis, float value) {
  return ray.GetPoint(Quotient(value - ray.origin[axis], ray.direction[axis]));
}

Vector3 RayUtil::GetWorldPosByX(const Ray& ray, float worldPosX) { return PointAt(ray, 0, worldPosX); }
Vector3 RayUtil::GetWorldPosByY(const Ray& ray, float worldPosY) { return PointAt(ray, 1, worldPosY); }
Vector3 RayUtil::GetWorldPosByZ(const Ray& ray, float worldPosZ) { return PointAt(ray, 2, worldPosZ); }

Vector3 RayUtil::GetWorldPosByX(const Camera* camera, Vector3 screenPos, float worldPosX) {
  if (detail::Missing(camera, "RayUtil->GetWorldPosByX", "camera")) return Vector3::Zero();
  return GetWorldPosByX(camera->ScreenPointToRay(screenPos), worldPosX);
}

Vector3 RayUtil::GetWorldPosByY(const Camera* camera, Vector3 screenPos, float worldPosY) {
  if (detail::Missing(camera, "RayUtil->GetWorldPosByY", "camera")) return Vector3::Zero();
  return GetWorldPosByY(camera->ScreenPointToRay(screenPos), worldPosY);
}

Vector3 RayUtil::GetWorldPosByZ(const Camera* camera, Vector3 screenPos, float worldPosZ) {
  if (detail::Missing(camera, "RayUtil->GetWorldPosByZ", "camera")) return Vector3::Zero();
  return GetWorldPosByZ(camera->ScreenPointToRay(screenPos), worldPosZ);
}

}  // namespace Brenn::Core
