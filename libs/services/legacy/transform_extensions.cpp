/*
 * Every position change reads the position into a local copy, edits the copy and writes it back,
 * through one template for world space and one for local space. The single-axis adders build an
 * offset with zeros on the other axes and hand it to the general adder of their space. No state is
 * kept between calls. The position functions use the transform unchecked, so the caller must pass
 * one that exists; the clearing of children tests its target first.
 */
#include "libs/services/legacy/transform_extensions.h"

#include "platform/scene/scene.h"

#include <vector>

using platform::Transform;
using platform::Vector3;

namespace {

// The change must take its argument by reference: it edits the local copy, and only SetPosition
// carries the result to the transform.
template <class Change>
void ChangeWorld(Transform* trans, Change change) {
  Vector3 position = trans->Position();
  change(position);
  trans->SetPosition(position);
}

// The same steps on the position relative to the parent. Under an unrotated, unscaled parent at x
// = 10, SetLocal_X with 2 puts the transform at world x 12, while Set_X with 2 puts it at world x
// 2.
template <class Change>
void ChangeLocal(Transform* trans, Change change) {
  Vector3 position = trans->LocalPosition();
  change(position);
  trans->SetLocalPosition(position);
}

}  // namespace

void TransformExtensions::Set_X(Transform* trans, float x) {
  ChangeWorld(trans, [x](Vector3& p) { p.x = x; });
}
void TransformExtensions::Set_Y(Transform* trans, float y) {
  ChangeWorld(trans, [y](Vector3& p) { p.y = y; });
}
void TransformExtensions::Set_Z(Transform* trans, float z) {
  ChangeWorld(trans, [z](Vector3& p) { p.z = z; });
}
void TransformExtensions::SetLocal_X(Transform* trans, float x) {
  ChangeLocal(trans, [x](Vector3& p) { p.x = x; });
}
void TransformExtensions::SetLocal_Y(Transform* trans, float y) {
  ChangeLocal(trans, [y](Vector3& p) { p.y = y; });
}
void TransformExtensions::SetLocal_Z(Transform* trans, float z) {
  ChangeLocal(trans, [z](Vector3& p) { p.z = z; });
}
// Add_X with 2 turns (1, 5, 3) into (3, 5, 3).
void TransformExtensions::Add_X(Transform* trans, float x) { Add(trans, {x, 0, 0}); }
void TransformExtensions::Add_Y(Transform* trans, float y) { Add(trans, {0, y, 0}); }
void TransformExtensions::Add_Z(Transform* trans, float z) { Add(trans, {0, 0, z}); }
void TransformExtensions::Add(Transform* trans, Vector3 add) {
  ChangeWorld(trans, [add](Vector3& p) { p = p + add; });
}
void TransformExtensions::AddLocal_X(Transform* trans, float x) { AddLocal(trans, {x, 0, 0}); }
void TransformExtensions::AddLocal_Y(Transform* trans, float y) { AddLocal(trans, {0, y, 0}); }
void TransformExtensions::AddLocal_Z(Transform* trans, float z) { AddLocal(trans, {0, 0, z}); }
void TransformExtensions::AddLocal(Transform* trans, Vector3 offset) {
  ChangeLocal(trans, [offset](Vector3& p) { p = p + offset; });
}

void TransformExtensions::RemoveAllChildren(Transform* target) {
  if (!platform::IsAlive(target)) return;
  // The loop walks its own vector, so a change to the target's child list cannot disturb it.
  const std::vector<Transform*> children = target->Children();
  for (Transform* child : children) platform::Object::Destroy(child->GetSceneObject());
}
