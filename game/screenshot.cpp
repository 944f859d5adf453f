#include "game/screenshot.h"

#include "platform/render_target.h"
#include "platform/screen.h"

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
  const int width = Screen::Width();
  const int height = Screen::Height();
  auto* target = New<RenderTarget>(width, height, 10);
  mainCamera->SetTargetTexture(target);
  mainCamera->Render();
  RenderTarget::SetActive(target);

  auto* full = New<Texture2D>(width, height, TextureFormat::RGB24, false);
  RenderTarget::ReadPixels(*full, RectInt{0, 0, width, height}, 0, 0);
  full->Apply();

  const RectInt rect = PhotoRect();
  auto* photo = New<Texture2D>(rect.width, rect.height, Texture2D::kDefaultFormat, false);
  // The rectangle copied as one block: the same pixels as a copy pixel by pixel.
  photo->SetPixels32(0, 0, rect.width, rect.height, full->GetPixels32(rect.x, rect.y, rect.width, rect.height));
  photo->Apply();

  mainCamera->SetTargetTexture(nullptr);
  RenderTarget::SetActive(nullptr);
  target->Release();
  Object::Destroy(target);
  Object::Destroy(full);
  return photo;
}

void Screenshot::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("mainCamera", mainCamera);
  t.Field("WHUV", WHUV);
}
