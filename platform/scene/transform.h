// Transform: the placement of a scene object and its place in the hierarchy.
// Local values are stored; world values are computed through the parents.
// Children keep their order (sibling index). Every change of a transform
// takes a new change stamp, so that a reader of world placements (the
// physics world) can tell cheaply which have moved since it last looked.
#pragma once

#include "platform/base/math.h"
#include "platform/scene/scene.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

enum class Space { World = 0, Self = 1 };

class Transform final : public Component {
  LIPSTICK_OBJECT(Transform, Component)

 public:
  // The largest coordinate, angle or scale a file may give: far beyond any
  // stage, and small enough that the matrices built from it stay finite.
  static constexpr float kMaxCoordinate = 1e6f;

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position) {
    localPosition_ = position;
    Moved();
  }
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion rotation) {
    localRotation_ = rotation.Normalized();
    Moved();
  }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) {
    localRotation_ = Quaternion::Euler(degrees);
    Moved();
  }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale) {
    localScale_ = scale;
    Moved();
  }

  Vector3 Position() const;
  void SetPosition(Vector3 position);
  Quaternion Rotation() const;
  void SetRotation(Quaternion rotation);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // World scale, exact without rotated non-uniform parents.
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }

  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint3x4(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocalMatrix().MultiplyPoint3x4(world); }
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }

  void Translate(Vector3 delta, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);

  Transform* Parent() const { return parent_; }
  Transform* Root() const;
  // With worldPositionStays the world placement is kept and the local values
  // are recomputed; otherwise the local values are kept. nullptr makes the
  // object a top-level object of the stage.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  bool IsChildOf(const Transform* ancestor) const;

  const std::vector<Transform*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;

  // The newest change stamp: keep it, and ask MovedSince(it) later.
  static std::uint64_t ChangeStamp() { return stamps_; }
  // Whether the world placement may have changed since `stamp`: this
  // transform's or a parent's local values or parent have changed.
  bool MovedSince(std::uint64_t stamp) const;

  void Transfer(FieldTransfer& t) override;

 private:
  friend class SceneObject;
  friend class Scene;
  void Detach();
  // A transform goes only with its scene object, which uses it to the end.
  const char* DestroyRefusal() const override;
  void Moved() { changedAt_ = ++stamps_; }

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t changedAt_ = 0;
  // One count for every transform: stamps of different transforms compare.
  inline static std::uint64_t stamps_ = 0;
};

}  // namespace platform

// --- SceneObject templates that walk the hierarchy --------------------------

namespace platform {

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy() && inStage_) return nullptr;
  if (auto* own = GetComponent<T>()) return own;
  for (Transform* child : transform_->Children())
    if (auto* found = child->GetSceneObject()->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !ActiveInHierarchy() && inStage_) return out;
  for (T* own : GetComponents<T>()) out.push_back(own);
  for (Transform* child : transform_->Children()) {
    auto below = child->GetSceneObject()->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

template <typename T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t != nullptr; t = t->Parent())
    if (auto* found = t->GetSceneObject()->GetComponent<T>()) return found;
  return nullptr;
}

}  // namespace platform
