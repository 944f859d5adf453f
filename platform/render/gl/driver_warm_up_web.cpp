// In a browser the page's WebGL is the driver, made with the canvas's
// context: there is nothing to start early.
#include "platform/render/gl/driver_warm_up.h"

namespace platform::gl {

void StartDriverWarmUp() {}

void FinishDriverWarmUp() {}

bool DriverWarmingUp() { return false; }

}  // namespace platform::gl
