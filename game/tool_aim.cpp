/*
 * Turns the pointer's screen position into a place for the held tool and a target for its paint
 * ray. The functions keep no state between calls. HoldAbovePointer has to run before PointTipAt,
 * because the direction to the aim is measured from where the tip is at that moment.
 */
#include "game/tool_aim.h"

#include "game/held_tool.h"

#include "platform/base/ray.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/scene.h"

#include <cmath>

namespace ToolAim {

using namespace platform;

namespace {

// A collider may sit on a child of the tool, so the search climbs from the part to the root.
bool PartOfATool(const Transform& part) {
  for (const Transform* t = &part; t != nullptr; t = t->Parent())
    for (const Component* c : t->GetSceneObject()->GetComponents<Component>())
      if (dynamic_cast<const HeldTool*>(c) != nullptr) return true;
  return false;
}

}  // namespace

std::optional<Aim> PointerAim(float tableHeight) {
  const Camera* camera = Camera::Main();
  if (camera == nullptr) return std::nullopt;
  const Vector3 pointer = Input::MousePosition();
  const Ray ray = camera->ScreenPointToRay({pointer.x, pointer.y, 0});
  // The nearest surface that is not a tool (the tools lie on the table, or
  // are held, in front of the plate).
  for (const RaycastHit& hit : Physics::RaycastAll(ray))
    if (hit.collider != nullptr && !PartOfATool(*hit.collider->GetTransform())) return Aim{hit.point, true};
  // A nearly level ray would make the division below blow up.
  if (std::abs(ray.direction.y) < 1e-6f) return std::nullopt;
  // From height 5 to a table at 1 with direction y -0.5, this is 8 ray lengths.
  const float along = (tableHeight - ray.origin.y) / ray.direction.y;
  if (along <= 0) return std::nullopt;
  return Aim{ray.origin + ray.direction * along, false};
}

void HoldAbovePointer(Transform& tool, const Transform& tip, float tipDepth) {
  const Camera* camera = Camera::Main();
  if (camera == nullptr) return;
  const Vector3 pointer = Input::MousePosition();
  const float lift = kTipAbovePointer * static_cast<float>(Screen::Width());
  const Vector3 tipAt = camera->ScreenToWorldPoint({pointer.x, pointer.y + lift, tipDepth});
  tool.SetPosition(tool.Position() + (tipAt - tip.Position()));
}

void PointTipAt(Transform& tip, Vector3 aim) {
  const Vector3 way = aim - tip.Position();
  // With the tip on the aim there is no direction to look in, so the rotation stays.
  if (way.SqrMagnitude() < 1e-10f) return;
  tip.SetRotation(Quaternion::LookRotation(way.Normalized(), Vector3::Up()));
}

}  // namespace ToolAim
