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

// The usual stamp, on an RGBA32 texture and away from its edges: straight on
// the bytes, marking as written only the pixels that the brush can reach.
// The same blend as Over() through float colours, without the per-pixel
// resolve and conversions.
bool StampRgbaInside(Texture2D& texture, Vector2 from, Vector2 to, const PaintBrush& brush, float strength,
                     Color paint);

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
  const bool inside = xMin >= 0 && yMin >= 0 && xMax < width && yMax < height;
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
  if (inside && texture.Format() == TextureFormat::RGBA32)
    return StampRgbaInside(texture, from, to, brush, strength, paint);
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

namespace {

bool StampRgbaInside(Texture2D& texture, Vector2 from, Vector2 to, const PaintBrush& brush, float strength,
                     Color paint) {
  const float radius = brush.radius;
  // Pixels whose centre lies strictly within the radius of the segment's box.
  const int x0 = static_cast<int>(std::floor(std::min(from.x, to.x) - radius - 0.5f)) + 1;
  const int x1 = static_cast<int>(std::ceil(std::max(from.x, to.x) + radius - 0.5f)) - 1;
  const int y0 = static_cast<int>(std::floor(std::min(from.y, to.y) - radius - 0.5f)) + 1;
  const int y1 = static_cast<int>(std::ceil(std::max(from.y, to.y) + radius - 0.5f)) - 1;
  if (x1 < x0 || y1 < y0) return false;
  const int width = texture.Width();
  std::span<std::uint8_t> bytes = texture.RawDataMutable({x0, y0, x1 - x0 + 1, y1 - y0 + 1});
  const float target[3] = {Mathf::Clamp01(paint.r) * 255, Mathf::Clamp01(paint.g) * 255, Mathf::Clamp01(paint.b) * 255};
  // A still brush (the usual tick) needs no segment distance: the squared
  // distance rejects the corners before any square root.
  const bool still = from == to;
  const float radiusSquared = radius * radius;
  bool changed = false;
  for (int y = y0; y <= y1; ++y) {
    std::uint8_t* row = bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    const float dy = static_cast<float>(y) + 0.5f - from.y;
    for (int x = x0; x <= x1; ++x) {
      float distance = 0;
      if (still) {
        const float dx = static_cast<float>(x) + 0.5f - from.x;
        const float squared = dx * dx + dy * dy;
        if (squared >= radiusSquared) continue;
        distance = std::sqrt(squared);
      } else {
        distance = DistanceToSegment({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, from, to);
      }
      const float alpha = strength * BrushCoverage(brush, distance);
      if (alpha <= 0) continue;
      std::uint8_t* p = row + static_cast<size_t>(x) * 4;
      for (int c = 0; c < 3; ++c) {
        const float below = p[c];
        p[c] = static_cast<std::uint8_t>(std::clamp(below + (target[c] - below) * alpha, 0.0f, 255.0f) + 0.5f);
      }
      p[3] = static_cast<std::uint8_t>(std::clamp(alpha * 255 + p[3] * (1 - alpha), 0.0f, 255.0f) + 0.5f);
      changed = true;
    }
  }
  if (changed) texture.Apply();
  return changed;
}

}  // namespace

}  // namespace platform
