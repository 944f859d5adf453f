/*
 * Hands the brush, once at the start, the surface's paint texture together with the brush's own
 * current colour; when either reference is not alive, it logs a warning and leaves the brush as it
 * was.
 */
#include "game/ray_point_surface.h"

#include "game/ray_point.h"

#include "platform/base/log.h"
#include "platform/paint/paint.h"

LIPSTICK_REGISTER(RayPointSurface, "RayPointSurface");

void RayPointSurface::Start() {
  if (!brush.Alive() || !surface.Alive()) {
    platform::Log::Warning("RayPointSurface on '{}' needs a brush and a surface", GetSceneObject()->Name());
    return;
  }
  brush->SetData(brush->color32, surface->PaintTexture());
}

void RayPointSurface::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("brush", brush);
  t.Field("surface", surface);
}
