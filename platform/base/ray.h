// A ray: an origin and a unit direction.
#pragma once

#include "platform/base/math.h"

namespace platform {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::Forward();

  Ray() = default;
  // The direction is normalised; a zero direction stays zero.
  Ray(Vector3 from, Vector3 towards) : origin(from), direction(towards.Normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
