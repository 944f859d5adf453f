// Takes the photo of the result: renders the main view off screen and cuts
// out a rectangle given in the 720 x 1280 reference screen, scaled to the
// device's screen. The off-screen target is kept for the next photo of the
// same screen size.
#pragma once

#include "platform/render/camera.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"
#include "platform/scene/scene.h"

class Screenshot : public platform::Behaviour {
  LIPSTICK_OBJECT(Screenshot, platform::Behaviour)

 public:
  static constexpr float kReferenceWidth = 720;
  static constexpr float kReferenceHeight = 1280;

  platform::Ref<platform::Camera> mainCamera;
  // The photo rectangle in reference pixels: x width, y height, z left, w
  // bottom; within the reference screen (a stage's rectangle is cut to it).
  platform::Vector4 WHUV;
  float wProportion = 1;
  float hProportion = 1;

  void Start() override;
  // A new texture holding the photo; the caller owns it.
  platform::Texture2D* CaptureCamera();
  // The photo rectangle in screen pixels.
  platform::RectInt PhotoRect() const;
  void OnDestroy() override;
  void Transfer(platform::FieldTransfer& t) override;

 private:
  void KeepPhotoOnScreen(platform::FieldTransfer& t);
  // The kept target, made again when the screen size has changed.
  platform::RenderTarget* TargetOfSize(int width, int height);

  platform::Ref<platform::RenderTarget> target_;
};
