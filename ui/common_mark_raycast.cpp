/*
 * Registers the hit area by name; it adds no behaviour.
 */
#include "ui/common_mark_raycast.h"

LIPSTICK_REGISTER(CommonMarkRaycast, "CommonMarkRaycast");
