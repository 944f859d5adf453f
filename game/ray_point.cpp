/*
 * Each EmitRays that hits something advances the proportion, asks PlateControl for the stroke
 * colour and stamps it into the texture. BlendByWeights does the stamp when weights are kept and
 * it accepts the position; otherwise StampPixelByPixel does, and PixelWeight is the source of the
 * weights on both paths. SetOldColor ends the stroke by committing the colour at the proportion
 * reached.
 */
#include "game/ray_point.h"

#include "game/game_sounds.h"
#include "game/mix_rules.h"
#include "game/plate_control.h"

#include "platform/physics/physics.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

LIPSTICK_REGISTER(RayPoint, "RayPoint", [](auto& t) {
  t.Op("EmitRays", &RayPoint::EmitRays);
  t.Op("SetOldColor", &RayPoint::SetOldColor);
});

namespace {

// Beyond this radius the weights (4 r² of them) are not kept.
constexpr int kLargestKeptRadius = 256;

// Sizes are compared first, so memcmp stays within both arrays. Keys equal in value but not in
// bits, such as 0 and -0, merely cause a rebuild.
bool SameKeys(const std::vector<platform::Keyframe>& a, const std::vector<platform::Keyframe>& b) {
  static_assert(sizeof(platform::Keyframe) == 4 * sizeof(float), "keys compare as their bits");
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

}  // namespace

bool RayPoint::PixelWeight(int i, int j, float& w) const {
  using namespace platform;
  // The centre is pixel (radius, radius). With radius 8, pixel (1, 8) is 7 away and takes the
  // curve at 0.875, while (0, 8) is 8 away and takes no paint. Radius 0 fails the test before the
  // division.
  const float d = Vector2{static_cast<float>(i - radius), static_cast<float>(j - radius)}.Magnitude();
  if (!(d < static_cast<float>(radius))) return false;
  w = textureRCurve.Evaluate(d / static_cast<float>(radius));
  return true;
}

const platform::WeightMask* RayPoint::Weights(int bytesPerPixel) {
  // Radius 256 already means 512 x 512 = 262144 weights.
  if (radius > kLargestKeptRadius) return nullptr;
  if (weightsRadius_ != radius || weights_.BytesPerPixel() != bytesPerPixel ||
      !SameKeys(weightsCurve_, textureRCurve.Keys())) {
    weights_ = platform::WeightMask(2 * radius, bytesPerPixel,
                                    [this](int i, int j, float& w) { return PixelWeight(i, j, w); });
    weightsRadius_ = radius;
    weightsCurve_ = textureRCurve.Keys();
  }
  return &weights_;
}

void RayPoint::StampPixelByPixel(platform::Texture2D& target, int x0, int y0, platform::Color stroke,
                                 const platform::WeightMask* weights) const {
  using namespace platform;
  const int width = target.Width();
  const int height = target.Height();
  for (int i = 0; i < 2 * radius; ++i) {
    for (int j = 0; j < 2 * radius; ++j) {
      float w = 0;
      if (!(weights != nullptr ? weights->At(i, j, w) : PixelWeight(i, j, w))) continue;
      // Clamped onto the texture, both bounds included (the last resolves by the wrap mode).
      const int px = static_cast<int>(std::clamp<long long>(static_cast<long long>(x0) + i, 0, width));
      // The sum is widened before clamping so that it cannot overflow an int.
      const int py = static_cast<int>(std::clamp<long long>(static_cast<long long>(y0) + j, 0, height));
      const Color painted = target.GetPixel(px, py);
      // A pixel met again through clamping blends over its own last result: two passes at weight
      // 0.5 leave about a quarter of the old colour.
      target.SetPixel(px, py, painted * (1 - w) + stroke * w);
    }
  }
}

void RayPoint::EmitRays() {
  using namespace platform;
  RaycastHit hit;
  if (!Physics::Raycast(Ray(GetTransform()->Position(), GetTransform()->Forward()), hit)) return;
  Texture2D& target = Require(texture, "texture");
  GameSounds::StartLoop(GameSounds::kPaintLoop);
  proportion = MixRules::NextProportion(proportion);

  const int r = radius;
  // Floors because the corner can be negative: u 0.01 on a width of 256 with radius 8 gives -5.44,
  // hence -6, where a cast would give -5.
  const int x0 = Mathf::FloorToInt(hit.textureCoord.x * static_cast<float>(target.Width()) - static_cast<float>(r));
  const int y0 = Mathf::FloorToInt(hit.textureCoord.y * static_cast<float>(target.Height()) - static_cast<float>(r));
  const Color stroke = ToColor(PlateControl::StrokeColor(color32, proportion));
  // Inside the texture every pixel is painted once, so the order does not matter.
  const WeightMask* weights = Weights(BytesPerPixel(target.Format()));
  if (weights == nullptr || !BlendByWeights(target, x0, y0, *weights, stroke))
    StampPixelByPixel(target, x0, y0, stroke, weights);
  target.Apply();
}

void RayPoint::SetOldColor() {
  PlateControl::CommitMix(color32, proportion);
  // Reset only after the commit, which still needs the proportion of the last stamp.
  proportion = MixRules::kStartProportion;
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
