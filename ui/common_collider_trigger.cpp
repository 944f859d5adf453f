/*
 * Registers the component by name; its forwarding is inline in the header.
 */
#include "ui/common_collider_trigger.h"

LIPSTICK_REGISTER(CommonColliderTrigger, "CommonColliderTrigger");
