#include "libs/core/transform_rotate.h"

#include "platform/scene/time.h"

namespace Brenn::Core {

LIPSTICK_REGISTER(TransformRotate, "Brenn.Core.TransformRotate");

void TransformRotate::Update() {
  platform::Vector3 euler;
  const float degrees = speed * platform::Time::DeltaTime();
  switch (axis) {
    case AroundAxis::X: euler.x = degrees; break;
    case AroundAxis::Y: euler.y = degrees; break;
    case AroundAxis::Z: euler.z = degrees; break;
    default: return;
  }
  GetTransform()->Rotate(euler, relativeTo);
}

void TransformRotate::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("speed", speed);
  t.Field("axis", axis);
  t.Field("relativeTo", relativeTo);
}

}  // namespace Brenn::Core
