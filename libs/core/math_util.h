// MathUtil: comparison within a tolerance and angle wrapping.
#pragma once

namespace Brenn::Core {

class MathUtil {
 public:
  // True when the two differ by at most errorRange (the bound itself counts);
  // false whenever a NaN is involved.
  static bool Approximately(float a, float b, float errorRange = 0.0001f);

  // The angle in degrees brought into [-180, 180], both ends included:
  // 190 gives -170, 540 gives 180, -540 gives -180, 720 gives 0. Computed as
  // a remainder, so a huge angle takes no longer than a small one (the result
  // equals taking 360 off step by step wherever that is exact). NaN stays
  // NaN, and an infinite angle, which no number of turns brings into range,
  // gives NaN.
  static float WrapAngle(float angle);
};

}  // namespace Brenn::Core
