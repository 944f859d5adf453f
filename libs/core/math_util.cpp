/*
 * Stateless float helpers for comparing within a tolerance and for folding angles in degrees.
 */
#include "libs/core/math_util.h"

#include <cmath>
#include <limits>

namespace Brenn::Core {

bool MathUtil::Approximately(float a, float b, float errorRange) { return std::fabs(a - b) <= errorRange; }

float MathUtil::WrapAngle(float angle) {
  if (std::isinf(angle)) return std::numeric_limits<float>::quiet_NaN();
  if (angle > 180.0f || angle < -180.0f) {
    angle = std::fmod(angle, 360.0f);  // exact, in (-360, 360)
    // fmod keeps the sign, so one turn is enough: -550 leaves -190, which becomes 170.
    if (angle > 180.0f) {
      angle -= 360.0f;
    } else if (angle < -180.0f) {
      angle += 360.0f;
    }
  }
  return angle;
}

}  // namespace Brenn::Core
