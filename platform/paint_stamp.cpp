#include "platform/paint_stamp.h"

#include "platform/texture.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

float DistanceToSegment(Vector2 point, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float lengthSquared = ab.SqrMagnitude();
  const float t = lengthSquared > 0 ? Mathf::Clamp01(Vector2::Dot(point - a, ab) / lengthSquared) : 0.0f;
  return Vector2::Distance(point, a + ab * t);
}

// Colour blended over the pixel; alpha accumulates as in "over" compositing.
Color Over(Color below, Color above, float alpha) {
  Color out = Color::Lerp(below, above, alpha);
  out.a = alpha + below.a * (1 - alpha);
  return out;
}

int PositiveModulo(int value, int size) {
  const int m = value % size;
  return m < 0 ? m + size : m;
}

}  // namespace

float BrushCoverage(const PaintBrush& brush, float distance) {
  const float radius = std::max(brush.radius, 0.0f);
  if (distance >= radius) return 0;
  const float softness = Mathf::Clamp01(brush.softness);
  const float hardRadius = radius * (1 - softness);
  if (distance <= hardRadius) return 1;
  const float t = (radius - distance) / (radius - hardRadius);  // 1 at the hard core, 0 at the rim
  return t * t * (3 - 2 * t);
}

bool PaintStroke(Texture2D& texture, Vector2 from, Vector2 to, const PaintBrush& brush) {
  const float radius = std::max(brush.radius, 0.0f);
  const float strength = Mathf::Clamp01(brush.opacity) * Mathf::Clamp01(brush.color.a);
  if (radius <= 0 || strength <= 0) return false;
  if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) return false;

  const int width = texture.Width();
  const int height = texture.Height();
  const bool repeat = texture.WrapMode() == TextureWrapMode::Repeat;
  // The pixels whose centres can lie within the radius of the segment.
  auto firstPixel = [&](float low) { return static_cast<int>(std::floor(low - radius)); };
  auto lastPixel = [&](float high) { return static_cast<int>(std::ceil(high + radius)); };
  int xMin = firstPixel(std::min(from.x, to.x));
  int xMax = lastPixel(std::max(from.x, to.x));
  int yMin = firstPixel(std::min(from.y, to.y));
  int yMax = lastPixel(std::max(from.y, to.y));
  if (repeat) {
    // A brush larger than the texture would otherwise reach a pixel twice.
    xMax = std::min(xMax, xMin + width - 1);
    yMax = std::min(yMax, yMin + height - 1);
  } else {
    xMin = std::max(xMin, 0);
    yMin = std::max(yMin, 0);
    xMax = std::min(xMax, width - 1);
    yMax = std::min(yMax, height - 1);
  }

  Color paint = brush.color;
  paint.a = 1;
  bool changed = false;
  for (int y = yMin; y <= yMax; ++y) {
    for (int x = xMin; x <= xMax; ++x) {
      const Vector2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float alpha = strength * BrushCoverage(brush, DistanceToSegment(centre, from, to));
      if (alpha <= 0) continue;
      const int px = repeat ? PositiveModulo(x, width) : x;
      const int py = repeat ? PositiveModulo(y, height) : y;
      texture.SetPixel(px, py, Over(texture.GetPixel(px, py), paint, alpha));
      changed = true;
    }
  }
  if (changed) texture.Apply();
  return changed;
}

}  // namespace platform
