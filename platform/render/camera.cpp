/*
 * Computes a camera's matrices, converts points between world, viewport and screen space, and
 * keeps a per-engine list of enabled cameras. OnEnable and OnDisable edit that list, while Main
 * and ActiveCameras read it through InStageOrder, which sorts only when needed. Screen conversions
 * go through viewport space, so they depend on the current size of the render target or screen.
 * Transfer passes the settings through and, on reading, repairs a far plane that does not lie
 * beyond the near one.
 */
#include "platform/render/camera.h"

#include "platform/render/graphics.h"
#include "platform/render/screen.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_runtime.h"
#include "platform/scene/transform.h"

#include <algorithm>
#include <cstdint>

namespace platform {

LIPSTICK_REGISTER(Camera, "Camera", [](auto& t) { t.Op("Render", &Camera::Render); });

namespace {

// The sibling indices from the top level down to the object: stage order
// is their order.
std::vector<int> StagePath(const Transform* transform) {
  // Paths compare element by element and a prefix comes first, so {0, 2} sorts before its child
  // {0, 2, 1}, and both before {1}.
  std::vector<int> path;
  for (; transform != nullptr; transform = transform->Parent()) path.push_back(transform->GetSiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

// The engine's enabled cameras, put into stage order when the hierarchy or
// the list has changed since they last were.
struct EnabledCameras {
  std::vector<Camera*> cameras;
  bool ordered = true;
  std::uint64_t orderedAt = 0;

  // Sorting needs two or more cameras and either a new entry or a changed hierarchy revision. Each
  // path is built once up front, because walking up the parents in every comparison would repeat
  // that work.
  const std::vector<Camera*>& InStageOrder() {
    const std::uint64_t revision = Scene::Current().HierarchyRevision();
    if (cameras.size() > 1 && (!ordered || orderedAt != revision)) {
      std::vector<std::pair<std::vector<int>, Camera*>> keyed;
      for (Camera* camera : cameras) keyed.emplace_back(StagePath(camera->GetTransform()), camera);
      std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      for (size_t i = 0; i < keyed.size(); ++i) cameras[i] = keyed[i].second;
    }
    ordered = true;
    orderedAt = revision;
    return cameras;
  }
};

}  // namespace

// Returns a copy, so the caller's list stays as it is when a camera is enabled or disabled while
// looping over it.
std::vector<Camera*> ActiveCameras() { return Engine::Current().Service<EnabledCameras>().InStageOrder(); }

Camera* Camera::Main() {
  for (Camera* camera : Engine::Current().Service<EnabledCameras>().InStageOrder())
    if (camera->isMain || camera->GetSceneObject()->Name() == "Main Camera") return camera;
  return nullptr;
}

void Camera::OnEnable() {
  auto& enabled = Engine::Current().Service<EnabledCameras>();
  enabled.cameras.push_back(this);
  // Appending may break stage order without changing the hierarchy revision, so the flag forces a
  // sort.
  enabled.ordered = false;
}

void Camera::OnDisable() {
  if (!Engine::Exists()) return;
  // Erasing keeps the remaining cameras in order, so no new sort is asked for.
  if (auto* enabled = Engine::Current().FindService<EnabledCameras>()) std::erase(enabled->cameras, this);
}

void Camera::Render() { Graphics::RenderCamera(*this); }

int Camera::PixelWidth() const {
  const RenderTarget* target = target_.Get();
  return target ? target->Width() : Screen::Width();
}

int Camera::PixelHeight() const {
  const RenderTarget* target = target_.Get();
  return target ? target->Height() : Screen::Height();
}

float Camera::Aspect() const {
  const int height = PixelHeight();
  return height > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(height) : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform* transform = GetTransform();
  // The inverse of the camera's rigid placement, then Z flipped: the world
  // is left-handed with +Z forward, GL's eye space looks down -Z.
  Matrix4x4 view =
      Matrix4x4::Rotate(Quaternion::Inverse(transform->Rotation())) * Matrix4x4::Translate(-transform->Position());
  // A point 5 units ahead gets eye z = -5, which is why WorldToViewportPoint negates it again.
  for (int col = 0; col < 4; ++col) view(2, col) = -view(2, col);
  return view;
}

Matrix4x4 Camera::ProjectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

// Behind the camera z is negative and the division by a negative w mirrors x and y, so check z
// before using them.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 eye = WorldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector4 clip = ProjectionMatrix() * Vector4(eye, 1.0f);
  // clip.w is the distance in front of the camera (-eye.z).
  return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, -eye.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  // The inverse of the projection at distance viewport.z, then of the view.
  const Matrix4x4 projection = ProjectionMatrix();
  const float distance = viewport.z;
  // With a 90 degree field of view and aspect 1 both projection entries are 1, so viewport (1,
  // 0.5, 10) gives local (10, 0, 10).
  const Vector3 local{(viewport.x * 2.0f - 1.0f) * distance / projection(0, 0),
                      (viewport.y * 2.0f - 1.0f) * distance / projection(1, 1), distance};
  const Transform* transform = GetTransform();
  return transform->Position() + transform->Rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// nearClipPlane must not be zero: the two points would coincide and leave the ray no direction.
Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  const Vector3 onNearPlane = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  return Ray(onNearPlane, onNearPlane - GetTransform()->Position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("fieldOfView", fieldOfView, kMinFieldOfView, kMaxFieldOfView);
  t.Field("nearClipPlane", nearClipPlane, kMinNearClipPlane, Transform::kMaxCoordinate);
  t.Field("farClipPlane", farClipPlane, kMinNearClipPlane, Transform::kMaxCoordinate);
  // Checked after both planes are read, because their separate ranges allow far below near. Near 5
  // with far 5 gives far 5000.
  if (t.Reading() && !(farClipPlane > nearClipPlane)) {
    const float far = nearClipPlane * 1000;
    t.Report(LogLevel::Warning, "farClipPlane",
             fmt::format("{} is not beyond the near clip plane at {}; using {}", farClipPlane, nearClipPlane, far));
    farClipPlane = far;
  }
  t.Field("backgroundColor", backgroundColor);
  t.Field("clearFlags", clearFlags, CameraClearFlags::SolidColor, CameraClearFlags::Nothing);
  t.Field("cullingMask", cullingMask);
  t.Field("depth", depth);
  t.Field("isMain", isMain);
}

}  // namespace platform
