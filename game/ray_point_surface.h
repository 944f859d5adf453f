// Points a palette brush at the texture that a paintable surface shows: the
// surface paints into a private copy of its texture, so the brush is handed
// that copy when the stage starts rather than the shared asset.
#pragma once

#include "platform/scene/scene.h"

namespace platform {
class Paintable;
}

class RayPoint;

class RayPointSurface : public platform::Behaviour {
  LIPSTICK_OBJECT(RayPointSurface, platform::Behaviour)

 public:
  platform::Ref<RayPoint> brush;
  platform::Ref<platform::Paintable> surface;

  void Start() override;
  void Transfer(platform::FieldTransfer& t) override;
};
