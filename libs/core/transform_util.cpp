#include "libs/core/transform_util.h"

#include "libs/core/missing.h"

#include <vector>

namespace Brenn::Core {

using platform::Transform;
using platform::Vector3;

void TransformUtil::MovePosition(Transform* trans, const char* operation, int axis, float value, bool add, bool local) {
  if (detail::Missing(trans, operation, "trans")) return;
  Vector3 position = local ? trans->LocalPosition() : trans->Position();
  position[axis] = add ? position[axis] + value : value;
  if (local) {
    trans->SetLocalPosition(position);
  } else {
    trans->SetPosition(position);
  }
}

void TransformUtil::SetPosX(Transform* trans, float x) {
  MovePosition(trans, "TransformUtil->SetPosX", 0, x, false, false);
}
void TransformUtil::SetPosY(Transform* trans, float y) {
  MovePosition(trans, "TransformUtil->SetPosY", 1, y, false, false);
}
void TransformUtil::SetPosZ(Transform* trans, float z) {
  MovePosition(trans, "TransformUtil->SetPosZ", 2, z, false, false);
}
void TransformUtil::SetLocalPosX(Transform* trans, float x) {
  MovePosition(trans, "TransformUtil->SetLocalPosX", 0, x, false, true);
}
void TransformUtil::SetLocalPosY(Transform* trans, float y) {
  MovePosition(trans, "TransformUtil->SetLocalPosY", 1, y, false, true);
}
void TransformUtil::SetLocalPosZ(Transform* trans, float z) {
  MovePosition(trans, "TransformUtil->SetLocalPosZ", 2, z, false, true);
}
void TransformUtil::AddPosX(Transform* trans, float x) {
  MovePosition(trans, "TransformUtil->AddPosX", 0, x, true, false);
}
void TransformUtil::AddPosY(Transform* trans, float y) {
  MovePosition(trans, "TransformUtil->AddPosY", 1, y, true, false);
}
void TransformUtil::AddPosZ(Transform* trans, float z) {
  MovePosition(trans, "TransformUtil->AddPosZ", 2, z, true, false);
}
void TransformUtil::AddLocalPosX(Transform* trans, float x) {
  MovePosition(trans, "TransformUtil->AddLocalPosX", 0, x, true, true);
}
void TransformUtil::AddLocalPosY(Transform* trans, float y) {
  MovePosition(trans, "TransformUtil->AddLocalPosY", 1, y, true, true);
}
void TransformUtil::AddLocalPosZ(Transform* trans, float z) {
  MovePosition(trans, "TransformUtil->AddLocalPosZ", 2, z, true, true);
}

void TransformUtil::Reset(Transform* trans) {
  if (detail::Missing(trans, "TransformUtil->Reset", "trans")) return;
  trans->SetLocalPosition(Vector3::Zero());
  trans->SetLocalRotation(platform::Quaternion::Identity());
  trans->SetLocalScale(Vector3::One());
}

void TransformUtil::SetParent(Transform* trans, Transform* parent, StayOption stayOption) {
  if (detail::Missing(trans, "TransformUtil->SetParent", "trans")) return;
  trans->SetParent(parent, stayOption == StayOption::World);
  if (stayOption != StayOption::Local && stayOption != StayOption::World) Reset(trans);
}

void TransformUtil::RemoveAllChildren(Transform* trans) {
  if (detail::Missing(trans, "TransformUtil->RemoveAllChildren", "trans")) return;
  // A copy: outside a frame the destruction is immediate and edits the list.
  const std::vector<Transform*> children = trans->Children();
  for (Transform* child : children) platform::Object::Destroy(child->GetSceneObject());
}

void TransformUtil::SetChildLayer(Transform* trans, int layer) {
  if (detail::Missing(trans, "TransformUtil->SetChildLayer", "trans")) return;
  for (int i = 0; i < trans->ChildCount(); ++i) {
    Transform* child = trans->GetChild(i);
    child->GetSceneObject()->SetLayer(layer);
    SetChildLayer(child, layer);
  }
}

void TransformUtil::SetSelfAndChildLayer(Transform* trans, int layer) {
  if (detail::Missing(trans, "TransformUtil->SetSelfAndChildLayer", "trans")) return;
  trans->GetSceneObject()->SetLayer(layer);
  SetChildLayer(trans, layer);
}

}  // namespace Brenn::Core
