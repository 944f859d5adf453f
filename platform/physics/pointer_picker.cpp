// Finds the 3D object under the pointer for pointer events: the nearest
// collider on the main camera's ray through the screen point.
//
// The ray sees the layers the camera draws (its culling mask), the
// ignore-ray-cast layer included, and reaches from the near to the far
// clipping plane: an object that is drawn can be dragged even when game rays
// are told to pass through it.
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"

namespace platform {

SceneObject* ObjectUnderPointer(Vector2 screenPosition) {
  const Camera* camera = Camera::Main();
  if (camera == nullptr) return nullptr;
  RaycastHit hit;
  const Ray ray = camera->ScreenPointToRay({screenPosition.x, screenPosition.y, 0});
  if (!Physics::Raycast(ray, hit, camera->farClipPlane - camera->nearClipPlane, camera->cullingMask)) return nullptr;
  return hit.collider->GetSceneObject();
}

}  // namespace platform
