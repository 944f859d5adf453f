// Stamping a soft round brush into a texture, in texture pixels (row 0 at
// the bottom; pixel (x, y) covers [x, x + 1) × [y, y + 1)). A stroke is the
// brush swept along a segment, so that consecutive paint positions join up
// without blotches where many round stamps would overlap.
#pragma once

#include "platform/base/math.h"

namespace platform {

class Texture2D;

struct PaintBrush {
  Color color = Color::White();
  // In texture pixels.
  float radius = 12;
  // 0: hard edge; 1: the coverage falls from the centre to the rim.
  float softness = 0.5f;
  // Multiplies the colour's own alpha.
  float opacity = 1;
};

// The brush's coverage (0..1) at `distance` pixels from its centre line.
float BrushCoverage(const PaintBrush& brush, float distance);

// Blends the brush colour over every pixel within the brush radius of the
// segment from `from` to `to` (pixel positions; equal ends make one round
// stamp) with alpha = colour alpha × opacity × coverage, then applies the
// texture so only the changed region uploads. Pixels beyond the edges wrap
// on a repeating texture and are left out on a clamped one. Returns whether
// any pixel changed.
bool PaintStroke(Texture2D& texture, Vector2 from, Vector2 to, const PaintBrush& brush);

}  // namespace platform
