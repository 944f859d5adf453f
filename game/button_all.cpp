/*
 * Only registers the component, whose Start and Update are empty.
 */
#include "game/button_all.h"

LIPSTICK_REGISTER(ButtonAll, "ButtonAll");
