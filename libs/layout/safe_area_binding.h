// The device's safe area as the safe-area components read it: the part of
// the screen, in pixels with the origin at the bottom left, that no notch,
// rounded corner or home indicator covers.
#pragma once

#include "platform/base/math.h"

namespace Ferrano {

class SafeAreaBinding {
 public:
  static platform::Rect SafeArea();
  // True when the safe area is not (approximately) the whole screen: its x
  // or y is not 0, or its width or height is not the screen's.
  static bool IsSafeAreaInserts();
};

}  // namespace Ferrano
