// The palette brush: stamps a soft round spot of the stroke colour straight
// into a texture where a ray from its scene object hits, and commits its
// colour into the plate's mix when asked. The stage calls its operations.
#pragma once

#include "platform/animation/animation_curve.h"
#include "platform/scene/scene.h"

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
  float proportion = 100;

  void EmitRays();
  void SetOldColor();
  void SetData(platform::Color32 _color32, platform::Texture2D* _texture);
  void Transfer(platform::FieldTransfer& t) override;
};
