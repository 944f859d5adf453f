#include "game/screenshot.h"

#include "platform/render/graphics.h"
#include "platform/render/screen.h"

#include <fmt/format.h>

#include <algorithm>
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
  wProportion = static_cast<float>(platform::Screen::Width()) / kReferenceWidth;
  hProportion = static_cast<float>(platform::Screen::Height()) / kReferenceHeight;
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
  if (t.Reading()) KeepPhotoOnScreen(t);
}

// A photo of what lies off the screen would be black: the rectangle is an
// error of the stage, and the photo takes the part of it on the screen (the
// whole screen when none is).
void Screenshot::KeepPhotoOnScreen(platform::FieldTransfer& t) {
  const float left = std::clamp(WHUV.z, 0.0f, kReferenceWidth);
  const float bottom = std::clamp(WHUV.w, 0.0f, kReferenceHeight);
  const float right = std::clamp(WHUV.z + WHUV.x, 0.0f, kReferenceWidth);
  const float top = std::clamp(WHUV.w + WHUV.y, 0.0f, kReferenceHeight);
  const platform::Vector4 onScreen = right - left >= 1 && top - bottom >= 1
                                         ? platform::Vector4{right - left, top - bottom, left, bottom}
                                         : platform::Vector4{kReferenceWidth, kReferenceHeight, 0, 0};
  if (onScreen == WHUV) return;
  t.Report(platform::LogLevel::Error, "WHUV",
           fmt::format("the photo's rectangle ({} x {} at {}, {}) is not within the {} x {} screen; the photo takes "
                       "{} x {} at {}, {}",
                       WHUV.x, WHUV.y, WHUV.z, WHUV.w, kReferenceWidth, kReferenceHeight, onScreen.x, onScreen.y,
                       onScreen.z, onScreen.w));
  WHUV = onScreen;
}
