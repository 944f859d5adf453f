#include "libs/layout/common_mark_raycast.h"

LIPSTICK_REGISTER(CommonMarkRaycast, "CommonMarkRaycast");
