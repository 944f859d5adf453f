// An invisible UI hit area: a graphic that draws nothing yet takes pointer
// rays, for making a region of the screen touchable without an image. The
// engine's UI builds no mesh for a graphic that adds no quads, so there is
// no mesh generation to turn off.
#pragma once

#include "platform/ui/graphic.h"

class CommonMarkRaycast : public platform::RaycastTarget {
  LIPSTICK_OBJECT(CommonMarkRaycast, platform::RaycastTarget)
};
