#include "game/screenshot.h"

#include "platform/render/graphics.h"
#include "platform/render/screen.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

LIPSTICK_REGISTER(Screenshot, "Screenshot");

namespace {

static_assert(platform::Texture2D::kDefaultFormat == platform::TextureFormat::RGBA32 &&
                  std::endian::native == std::endian::little,
              "the photo's alpha is the top byte of each pixel's word");

// Every pixel's alpha to 255: the photo is cut from a copy without alpha.
void MakeOpaque(platform::Texture2D& photo) {
  const std::span<std::uint8_t> bytes = photo.RawDataMutable();
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, bytes.data() + i, 4);
    pixel |= 0xFF000000u;
    std::memcpy(bytes.data() + i, &pixel, 4);
  }
}

}  // namespace

void Screenshot::Start() {
  wProportion = static_cast<float>(platform::Screen::Width()) / 720.0f;
  hProportion = static_cast<float>(platform::Screen::Height()) / 1280.0f;
}

platform::RectInt Screenshot::PhotoRect() const {
  return {static_cast<int>(WHUV.z * wProportion), static_cast<int>(WHUV.w * hProportion),
          static_cast<int>(WHUV.x * wProportion), static_cast<int>(WHUV.y * hProportion)};
}

platform::RenderTarget* Screenshot::TargetOfSize(int width, int height) {
  using namespace platform;
  RenderTarget* target = target_.Get();
  if (target != nullptr && target->Width() == width && target->Height() == height) return target;
  Object::Destroy(target);
  target = New<RenderTarget>(width, height, 10);
  target_ = target;
  return target;
}

platform::Texture2D* Screenshot::CaptureCamera() {
  using namespace platform;
  Camera& camera = Require(mainCamera, "mainCamera");
  RenderTarget* target = TargetOfSize(Screen::Width(), Screen::Height());
  // Only the photo's rectangle is drawn and read back, straight into the
  // photo: its pixels are those of a full render and read cut down, at a
  // fraction of the cost. The full-size copy would have had no alpha, so
  // the photo is opaque.
  const RectInt rect = PhotoRect();
  camera.SetTargetTexture(target);
  Graphics::RenderCamera(camera, rect);
  RenderTarget::SetActive(target);
  auto* photo = New<Texture2D>(rect.width, rect.height, Texture2D::kDefaultFormat, false);
  RenderTarget::ReadPixels(*photo, rect, 0, 0);
  MakeOpaque(*photo);
  photo->Apply();

  camera.SetTargetTexture(nullptr);
  RenderTarget::SetActive(nullptr);
  return photo;
}

void Screenshot::OnDestroy() { platform::Object::Destroy(target_.Get()); }

void Screenshot::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("mainCamera", mainCamera);
  t.Field("WHUV", WHUV);
}
