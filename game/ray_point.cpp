#include "game/ray_point.h"

#include "game/game_sounds.h"
#include "game/plate_control.h"

#include "platform/physics/physics.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

LIPSTICK_REGISTER(RayPoint, "RayPoint", [](auto& t) {
  t.Op("EmitRays", &RayPoint::EmitRays);
  t.Op("SetOldColor", &RayPoint::SetOldColor);
});

void RayPoint::EmitRays() {
  using namespace platform;
  RaycastHit hit;
  if (!Physics::Raycast(Ray(GetTransform()->Position(), GetTransform()->Forward()), hit)) return;
  Texture2D& target = Require(texture, "texture");
  GameSounds::StartLoop(GameSounds::kPaintLoop);
  if (proportion > 50) proportion -= 1;

  const int width = target.Width();
  const int height = target.Height();
  const int r = radius;
  const auto x0 = static_cast<int>(std::floor(hit.textureCoord.x * static_cast<float>(width) - static_cast<float>(r)));
  const auto y0 = static_cast<int>(std::floor(hit.textureCoord.y * static_cast<float>(height) - static_cast<float>(r)));
  const Color stroke = ToColor(PlateControl::StrokeColor(color32, proportion));
  for (int i = 0; i < 2 * r; ++i) {
    for (int j = 0; j < 2 * r; ++j) {
      const float d = Vector2{static_cast<float>(i - r), static_cast<float>(j - r)}.Magnitude();
      if (!(d < static_cast<float>(r))) continue;
      const int px = std::clamp(x0 + i, 0, width);
      const int py = std::clamp(y0 + j, 0, height);
      const float w = textureRCurve.Evaluate(d / static_cast<float>(r));
      const Color painted = target.GetPixel(px, py);
      target.SetPixel(px, py, painted * (1 - w) + stroke * w);
    }
  }
  target.Apply();
}

void RayPoint::SetOldColor() {
  PlateControl::CommitMix(color32, proportion);
  proportion = 100;
  GameSounds::StopEffect(GameSounds::kPaintLoop);
  GameSounds::PlayEffect(GameSounds::kCommit);
}

void RayPoint::SetData(platform::Color32 _color32, platform::Texture2D* _texture) {
  color32 = _color32;
  texture = _texture;
}

void RayPoint::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("radius", radius, 0, kMaxRadius);
  t.Field("textureRCurve", textureRCurve);
  t.Field("color32", color32);
  t.Field("texture", texture);
}
