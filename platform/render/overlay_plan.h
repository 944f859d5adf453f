// What of a frame the screen overlay hides, worked out before drawing.
// Overlay quads are drawn last, in order, over the cameras; an opaque quad
// (full alpha, and no texture or an opaque one) hides everything under it.
// So a quad wholly inside a later opaque quad is left out, an opaque quad is
// drawn without blending, and the cameras draw only the band of the screen
// that full-width opaque quads at the top and bottom leave (nothing when
// they cover it all). The pixels are those of drawing everything.
#pragma once

#include "platform/base/math.h"
#include "platform/render/screen_overlay.h"

#include <vector>

namespace platform {

struct OverlayPlan {
  struct Quad {
    ScreenQuad quad;
    bool opaque = false;
  };
  // The quads to draw, in order.
  std::vector<Quad> quads;
  // The rows of the screen that the cameras' pictures show through; empty
  // (height 0) when the overlay hides them all.
  RectInt sceneRegion;
};

// The plan for an overlay over a screen of this size.
OverlayPlan PlanOverlay(const std::vector<ScreenQuad>& quads, int screenWidth, int screenHeight);

}  // namespace platform
