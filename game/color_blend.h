// How a lipstick colour is mixed into the plate's colour.
#pragma once

#include "platform/base/math.h"

class ColorBlend {
 public:
  // `a` is the colour being added, `b` the colour it goes into, `proportion`
  // the share of `a` in percent (callers pass 50..100). Every blend comes out
  // 20 % lighter, so repeated mixing drifts towards light colours.
  static platform::Color32 Blend(platform::Color32 a, platform::Color32 b, float proportion);
};
