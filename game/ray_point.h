// The palette brush: stamps a soft round spot of the stroke colour straight
// into a texture where a ray from its scene object hits, and commits its
// colour into the plate's mix when asked. The stage calls its operations.
//
// The stamp's weights depend only on the radius and the curve: they are
// worked out once and kept while both stay the same, and a stamp that lies
// inside the texture blends them on its bytes. Near the edges, where the
// stamp's coordinates are clamped and one pixel may be painted several
// times, it goes pixel by pixel in the stamp's own order.
#pragma once

#include "game/mix_rules.h"
#include "platform/animation/animation_curve.h"
#include "platform/paint/weight_mask.h"
#include "platform/scene/scene.h"

#include <vector>

namespace platform {
class Texture2D;
}

class RayPoint : public platform::Behaviour {
  LIPSTICK_OBJECT(RayPoint, platform::Behaviour)

 public:
  // Stamp radius in texture pixels; a stage may give up to kMaxRadius.
  static constexpr int kMaxRadius = 1024;
  int radius = 8;
  // Paint weight by the normalised distance from the stamp's centre.
  platform::AnimationCurve textureRCurve;
  platform::Color32 color32{255, 0, 0, 255};
  platform::Ref<platform::Texture2D> texture;
  float proportion = MixRules::kStartProportion;

  void EmitRays();
  void SetOldColor();
  void SetData(platform::Color32 _color32, platform::Texture2D* _texture);
  void Transfer(platform::FieldTransfer& t) override;

 private:
  // Whether the stamp's pixel (i, j) takes paint, and its weight w.
  bool PixelWeight(int i, int j, float& w) const;
  // The weights for the current radius and curve in a format of that many
  // bytes per pixel; nullptr for a radius too large to keep them.
  const platform::WeightMask* Weights(int bytesPerPixel);
  // The stamp with its corner at (x0, y0), one pixel after the other.
  void StampPixelByPixel(platform::Texture2D& target, int x0, int y0, platform::Color stroke,
                         const platform::WeightMask* weights) const;

  platform::WeightMask weights_;
  int weightsRadius_ = -1;
  std::vector<platform::Keyframe> weightsCurve_;
};
