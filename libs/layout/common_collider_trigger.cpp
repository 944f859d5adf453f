#include "libs/layout/common_collider_trigger.h"

LIPSTICK_REGISTER(CommonColliderTrigger, "CommonColliderTrigger");
