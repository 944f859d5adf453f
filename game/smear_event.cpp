#include "game/smear_event.h"

#include "game/plate_control.h"

#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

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
  lips = New<Texture2D>(kLipSize, kLipSize, OlTexture2D->Format(), true);
  lips->SetPixels32(OlTexture2D->GetPixels32());
  lips->Apply();
  lipsMaterial->SetMainTexture(lips.Get());
}

void SmearEvent::SetBrush() {
  using namespace platform;
  auto* renderer = brush->GetComponent<MeshRenderer>();
  Material* material = Material::CopyOf(*renderer->GetMaterial());
  material->SetColor(ToColor(PlateControl::oldColor()));
  renderer->SetMaterial(material);
}

void SmearEvent::PaintBand(int firstRow, int endRow, int firstColumn, int step) {
  const platform::Color32 mixed = PlateControl::oldColor();
  for (int y = firstRow; y < endRow; ++y)
    for (int k = 0; k < kBandColumns; ++k) {
      const int column = firstColumn + k * step;
      if (column <= kLastColumn) lips->SetPixel32(column, y, mixed);
    }
  lips->Apply();
}

void SmearEvent::SmearTextureUp(int value) { PaintBand(lips->Height() / 2, lips->Height(), value, -1); }

void SmearEvent::SmearTextureDown(int value) { PaintBand(0, lips->Height() / 2, value, 1); }

void SmearEvent::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("brush", brush);
  t.Field("lipsMaterial", lipsMaterial);
  t.Field("OlTexture2D", OlTexture2D);
}
