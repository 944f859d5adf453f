#include "game/screenshot.h"

#include "platform/render/render_target.h"
#include "platform/render/screen.h"

LIPSTICK_REGISTER(Screenshot, "Screenshot");

void Screenshot::Start() {
  wProportion = static_cast<float>(platform::Screen::Width()) / 720.0f;
  hProportion = static_cast<float>(platform::Screen::Height()) / 1280.0f;
}

platform::RectInt Screenshot::PhotoRect() const {
  return {static_cast<int>(WHUV.z * wProportion), static_cast<int>(WHUV.w * hProportion),
          static_cast<int>(WHUV.x * wProportion), static_cast<int>(WHUV.y * hProportion)};
}

platform::Texture2D* Screenshot::CaptureCamera() {
  using namespace platform;
  Camera& camera = Require(mainCamera, "mainCamera");
  const int width = Screen::Width();
  const int height = Screen::Height();
  auto* target = New<RenderTarget>(width, height, 10);
  camera.SetTargetTexture(target);
  camera.Render();
  RenderTarget::SetActive(target);

  // Only the photo's rectangle is read back: the pixels are those of a full
  // read cut down, at a fraction of the cost. Read without alpha, the photo
  // is opaque as the full-size copy would make it.
  const RectInt rect = PhotoRect();
  auto* cut = New<Texture2D>(rect.width, rect.height, TextureFormat::RGB24, false);
  RenderTarget::ReadPixels(*cut, rect, 0, 0);
  auto* photo = New<Texture2D>(rect.width, rect.height, Texture2D::kDefaultFormat, false);
  photo->SetPixels32(cut->GetPixels32());
  photo->Apply();

  camera.SetTargetTexture(nullptr);
  RenderTarget::SetActive(nullptr);
  target->Release();
  Object::Destroy(target);
  Object::Destroy(cut);
  return photo;
}

void Screenshot::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("mainCamera", mainCamera);
  t.Field("WHUV", WHUV);
}
