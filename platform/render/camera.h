// Cameras: perspective projection with a field of view (vertical, degrees),
// near and far planes, a clear colour, a culling mask of layers and a target
// (a render target, or the screen). Enabled cameras render every frame in
// the render step, lowest depth first; Render() draws once on demand. The
// enabled cameras are kept in a list as they are enabled and disabled, so
// finding them costs nothing however large the stage is.
//
// Screen points are pixels, origin bottom left, z = distance from the camera
// along its forward axis; viewport points are 0..1. A camera looks along its
// transform's +Z.
#pragma once

#include "platform/base/math.h"
#include "platform/base/ray.h"
#include "platform/render/render_target.h"
#include "platform/scene/scene.h"

namespace platform {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera final : public Behaviour {
  LIPSTICK_OBJECT(Camera, Behaviour)

 public:
  // The first enabled camera whose scene object is named "Main Camera" or
  // has a Camera with `isMain` set; nullptr when none.
  static Camera* Main();

  // What a file may give (degrees; world units).
  static constexpr float kMinFieldOfView = 1;
  static constexpr float kMaxFieldOfView = 179;
  static constexpr float kMinNearClipPlane = 0.001f;

  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  int cullingMask = -1;  // bit per layer
  float depth = 0;       // rendering order
  bool isMain = false;

  RenderTarget* TargetTexture() const { return target_.Get(); }
  void SetTargetTexture(RenderTarget* target) { target_ = target; }
  // Draws once into the target (or the screen) now.
  void Render();

  // Size of what the camera draws into, in pixels.
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // Rays from the near plane through the point, with unit directions.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  // World to camera space (camera looks down -Z in its view space, as GL).
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const;

  void Transfer(FieldTransfer& t) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<RenderTarget> target_;
};

// Enabled cameras of active scene objects, in stage order.
std::vector<Camera*> ActiveCameras();

}  // namespace platform
