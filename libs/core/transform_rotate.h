// TransformRotate: spins its own transform about one axis, by `speed`
// degrees per second of scaled time, on every frame tick while it is enabled
// and its scene object active. The axis is the world's or the object's own,
// as `relativeTo` says; `axis` Non (or any value but X, Y and Z) does not turn.
#pragma once

#include "platform/scene/scene.h"

#include <cstdint>

namespace Brenn::Core {

class TransformRotate : public platform::Behaviour {
  LIPSTICK_OBJECT(TransformRotate, platform::Behaviour)

 public:
  enum class AroundAxis : std::int32_t { Non = 0, X = 1, Y = 2, Z = 3 };

  float speed = 10;
  AroundAxis axis = AroundAxis::Y;
  platform::Space relativeTo = platform::Space::World;

  void Update() override;
  void Transfer(platform::FieldTransfer& t) override;
};

}  // namespace Brenn::Core
