/*
 * Derives world placements from the stored local values and keeps the links of the hierarchy.
 * World values are not cached: each read recurses to the root, and world setters convert through
 * the parent's current placement into local values. Changes take a stamp through Moved(), which
 * MovedSince looks for on the transform and its ancestors. SetParent keeps the parent's child
 * list, the scene's root list and the active state in step.
 */
#include "platform/scene/transform.h"

#include "platform/base/log.h"
#include "platform/scene/scene_runtime.h"

#include <algorithm>

namespace platform {

LIPSTICK_REGISTER(Transform, "Transform");

Vector3 Transform::Position() const {
  return parent_ ? parent_->LocalToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 position) {
  localPosition_ = parent_ ? parent_->WorldToLocalMatrix().MultiplyPoint3x4(position) : position;
  Moved();
}

Quaternion Transform::Rotation() const {
  return parent_ ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
  // keeps rounding errors from building up over many turns.
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->Rotation()) * rotation : rotation).Normalized();
  Moved();
}

// Moving a parent does not stamp its children, so the ancestors must be asked as well. The
// comparison is strict: a change with the kept stamp itself was already seen.
bool Transform::MovedSince(std::uint64_t stamp) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t->changedAt_ > stamp) return true;
  return false;
}

// Multiplies the scales axis by axis and ignores rotations: (2, 1, 1) above (3, 1, 1) gives (6, 1,
// 1).
Vector3 Transform::LossyScale() const {
  if (!parent_) return localScale_;
  const Vector3 p = parent_->LossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  // The parent stands on the left, so a point goes through the local placement first and then
  // outwards through each ancestor.
  return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
  // TransformDirection only rotates, so a Self delta keeps its length in world units whatever the
  // scale.
  SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  const Quaternion turn = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // A turn multiplied on the right is about the object's own axes; on the left, as below, about
    // the world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
  const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

// nullptr allows the destruction: the transform may go once its scene object is destroyed or
// absent.
const char* Transform::DestroyRefusal() const {
  if (GetSceneObject() == nullptr || GetSceneObject()->IsDestroyed()) return nullptr;
  return "a transform goes only with its scene object; destroy the scene object instead";
}

Transform* Transform::Root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  SceneObject* object = GetSceneObject();
  // IsChildOf counts the transform itself, so this refuses both self-parenting and a cycle, which
  // would make the walks up the parents endless.
  if (parent != nullptr && (parent->IsChildOf(this) || parent->IsDestroyed())) {
    Log::Error("Transform->SetParent: '{}' cannot become a child of '{}'", object->Name(),
               parent->GetSceneObject()->Name());
    return;
  }
  if (parent != nullptr && parent->GetSceneObject()->InStage() != object->InStage()) {
    Log::Error("Transform->SetParent: '{}' and '{}' are not both in the stage", object->Name(),
               parent->GetSceneObject()->Name());
    return;
  }
  // Read before Detach, since these values depend on the old parent.
  const Vector3 worldPosition = Position();
  const Quaternion worldRotation = Rotation();
  const Vector3 worldScale = LossyScale();

  // Must be noted before Detach clears parent_; afterwards every object would look like a root and
  // be taken off the root list.
  const bool wasRoot = parent_ == nullptr;
  Detach();
  if (object->InStage() && wasRoot) Scene::Current().RemoveRoot(object);
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else if (object->InStage()) {
    Scene::Current().AddRoot(object);
  }
  if (object->InStage()) Scene::Current().HierarchyChanged();
  Moved();

  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3::One();
    // A world scale of 6 under a parent scale of 2 becomes a local 3. A parent axis scaled to 0
    // has no inverse, so the local scale becomes 0 instead of infinite or NaN.
    auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
  }
  // Comes after the links are set, as the active state now follows the new parent; a top-level
  // object has none to hold it back.
  if (object->InStage()) object->RefreshActive(parent_ == nullptr || parent_->GetSceneObject()->ActiveInHierarchy());
}

void Transform::Detach() {
  if (parent_ == nullptr) return;
  std::erase(parent_->children_, this);
  parent_ = nullptr;
  Moved();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    Log::Error("Transform->GetChild: index [{}] is out of range for '{}'", index, GetSceneObject()->Name());
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) {
    // With the holes closed up, a root's index is its place.
    Scene::Current().Roots();
    const size_t index = GetSceneObject()->rootIndex_;
    // An object that is neither a child nor on the root list answers 0.
    return index == SceneObject::kNotARoot ? 0 : static_cast<int>(index);
  }
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Does nothing for a top-level object. The index counts the siblings without this one: in A, B, C,
// moving A to 1 gives B, A, C. Indices out of range go to the nearest end.
void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  const auto at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
  if (GetSceneObject()->InStage()) Scene::Current().HierarchyChanged();
}

Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->GetSceneObject()->Name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // When the rest of the path fails under this child, the search goes on, as a later sibling may
    // have the same name.
    if (auto* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Transform::Transfer(FieldTransfer& t) {
  t.Field("position", localPosition_, -kMaxCoordinate, kMaxCoordinate);
  Vector3 euler = localRotation_.EulerAngles();
  t.Field("rotation", euler, -kMaxCoordinate, kMaxCoordinate);
  // Only reading converts back from Euler angles; writing leaves the stored quaternion untouched
  // by the round trip.
  if (t.Reading()) localRotation_ = Quaternion::Euler(euler);
  t.Field("scale", localScale_, -kMaxCoordinate, kMaxCoordinate);
  if (t.Reading()) Moved();
}

}  // namespace platform
