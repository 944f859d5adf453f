/*
 * Keeps a working texture of the lips, which Start makes from the starting picture or fills with
 * white and sets as the material's main texture. The two smear operations share PaintBand and
 * differ only in the rows they cover and the direction of their columns; the brush operation tints
 * the applicator instead. Each of them reads the plate's mixed colour when it is called, so the
 * colour must be mixed before the animation's events arrive.
 */
#include "game/smear_event.h"

#include "game/plate_control.h"
#include "game/tinted_material.h"

#include "platform/render/material.h"
#include "platform/render/texture.h"

#include <vector>

LIPSTICK_REGISTER(SmearEvent, "SmearEvent", [](auto& t) {
  t.Op("SetBrush", &SmearEvent::SetBrush);
  t.Op("SmearTextureUp", &SmearEvent::SmearTextureUp);
  t.Op("SmearTextureDown", &SmearEvent::SmearTextureDown);
});

namespace {
constexpr int kBandColumns = 10;
constexpr int kLastColumn = SmearEvent::kLipSize - 1;
}  // namespace

void SmearEvent::Start() {
  using namespace platform;
  // Without its starting picture the working texture starts white; without
  // the lips' material it is painted but not shown.
  const Texture2D* start = OlTexture2D.Get();
  if (start == nullptr) LogMissing(*this, "OlTexture2D", "not set; the lips start white");
  lips = New<Texture2D>(kLipSize, kLipSize, start != nullptr ? start->Format() : Texture2D::kDefaultFormat, true);
  if (start != nullptr) {
    lips->CopyPixels(*start);
  } else {
    lips->SetPixels32(std::vector<Color32>(static_cast<size_t>(kLipSize * kLipSize), Color32{255, 255, 255, 255}));
  }
  lips->Apply();
  if (Material* material = lipsMaterial.Get()) {
    material->SetMainTexture(lips.Get());
  } else {
    LogMissing(*this, "lipsMaterial", "not set; the painted lips are not shown");
  }
}

void SmearEvent::SetBrush() {
  using namespace platform;
  SceneObject* applicator = brush.Get();
  if (applicator == nullptr) {
    LogMissing(*this, "brush", "not set; there is no applicator to colour");
    return;
  }
  GiveTintedMaterial(*this, "brush", *applicator, ToColor(PlateControl::oldColor()));
}

void SmearEvent::PaintBand(int firstRow, int endRow, int firstColumn, int step) {
  platform::Texture2D* texture = lips.Get();
  if (texture == nullptr) return;  // the lip texture is made at the start
  const platform::Color32 mixed = PlateControl::oldColor();
  for (int y = firstRow; y < endRow; ++y)
    for (int k = 0; k < kBandColumns; ++k) {
      const int column = firstColumn + k * step;
      // The ten columns may run past the right edge: a value of 60 with step 1 covers 60 to 69, of
      // which 60 to 63 are painted.
      if (column <= kLastColumn) texture->SetPixel32(column, y, mixed);
    }
  // Applied once for the whole band instead of after each pixel.
  texture->Apply();
}

void SmearEvent::SmearTextureUp(int value) { PaintBand(kLipSize / 2, kLipSize, value, -1); }

// With 64 rows the halves are 0 to 31 here and 32 to 63 in the upper call, so they meet without
// overlapping.
void SmearEvent::SmearTextureDown(int value) { PaintBand(0, kLipSize / 2, value, 1); }

void SmearEvent::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("brush", brush);
  t.Field("lipsMaterial", lipsMaterial);
  t.Field("OlTexture2D", OlTexture2D);
}
