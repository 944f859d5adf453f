#include "platform/render/overlay_plan.h"

#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool IsOpaque(const ScreenQuad& quad) {
  return quad.color.a >= 1 && (quad.texture == nullptr || quad.texture->Opaque());
}

// Where the quad draws: its rectangle, within its clip rectangle if it has one.
Rect DrawnArea(const ScreenQuad& quad) {
  if (quad.clip.width <= 0) return quad.rect;
  const float x0 = std::max(quad.rect.XMin(), quad.clip.XMin()), x1 = std::min(quad.rect.XMax(), quad.clip.XMax());
  const float y0 = std::max(quad.rect.YMin(), quad.clip.YMin()), y1 = std::min(quad.rect.YMax(), quad.clip.YMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Contains(const Rect& outer, const Rect& inner) {
  return inner.XMin() >= outer.XMin() && inner.XMax() <= outer.XMax() && inner.YMin() >= outer.YMin() &&
         inner.YMax() <= outer.YMax();
}

}  // namespace

OverlayPlan PlanOverlay(const std::vector<ScreenQuad>& quads, int screenWidth, int screenHeight) {
  OverlayPlan plan;
  // From the last quad back: what the opaque quads drawn after a quad cover.
  std::vector<Rect> covering;
  std::vector<OverlayPlan::Quad> kept;
  for (auto quad = quads.rbegin(); quad != quads.rend(); ++quad) {
    const Rect area = DrawnArea(*quad);
    if (area.width <= 0 || area.height <= 0) continue;
    if (std::any_of(covering.begin(), covering.end(), [&](const Rect& c) { return Contains(c, area); })) continue;
    const bool opaque = IsOpaque(*quad);
    if (opaque) covering.push_back(area);
    kept.push_back({*quad, opaque});
  }
  plan.quads.assign(kept.rbegin(), kept.rend());

  // The bands that full-width opaque quads cover from the top and from the
  // bottom, grown while a quad reaches the band's edge.
  const auto width = static_cast<float>(screenWidth);
  float bottom = 0, top = static_cast<float>(screenHeight);
  for (bool grew = true; grew && bottom < top;) {
    grew = false;
    for (const Rect& c : covering) {
      if (c.XMin() > 0 || c.XMax() < width) continue;
      if (c.YMin() <= bottom && c.YMax() > bottom) bottom = c.YMax(), grew = true;
      if (c.YMax() >= top && c.YMin() < top) top = c.YMin(), grew = true;
    }
  }
  // Rows partly shown are drawn whole.
  const int y0 = std::clamp(static_cast<int>(std::floor(bottom)), 0, screenHeight);
  const int y1 = std::clamp(static_cast<int>(std::ceil(top)), 0, screenHeight);
  plan.sceneRegion = y1 > y0 ? RectInt{0, y0, screenWidth, y1 - y0} : RectInt{0, 0, screenWidth, 0};
  return plan;
}

}  // namespace platform
