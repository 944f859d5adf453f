/*
 * Paints a tool's decal into the texture of whatever surface its ray meets. Update accumulates
 * game time and, when a stamp is due, calls PaintNow, which casts the ray, gets the surface's
 * private texture, converts the hit to pixels and sweeps the brush there from the previous stamp.
 * The stroke's surface and end pixel carry over between stamps, so a miss or a new enable must
 * clear the surface to break the stroke.
 */
#include "platform/paint/paint.h"

#include "platform/base/log.h"
#include "platform/base/object_registry.h"
#include "platform/render/renderer.h"
#include "platform/scene/time.h"

#include <algorithm>

namespace platform {

LIPSTICK_REGISTER(PaintDecal, "Painting.PaintDecal");
LIPSTICK_REGISTER(Paintable, "Painting.Paintable");
LIPSTICK_REGISTER(HitBetween, "Painting.HitBetween");

void PaintDecal::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("color", color);
  t.Field("radius", radius);
  t.Field("softness", softness, 0, 1);
  t.Field("opacity", opacity, 0, 1);
}

// ---- Paintable ----

void Paintable::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("texture", texture);
}

void Paintable::Prepare() {
  // Tried again on each PaintTexture call until a copy exists, so a source texture that arrives
  // after waking is still picked up.
  if (painted_.Alive()) return;
  auto* renderer = GetComponent<MeshRenderer>();
  Material* shared = renderer != nullptr ? renderer->GetMaterial() : nullptr;
  Texture2D* original = texture.Get();
  if (original == nullptr && shared != nullptr) original = shared->MainTexture();
  if (original == nullptr) return;

  auto* copy = New<Texture2D>(original->Width(), original->Height(), original->Format(), original->HasMipmaps());
  copy->SetName(original->Name() + " (painted)");
  copy->SetWrapMode(original->WrapMode());
  copy->SetFilter(original->Filter());
  copy->CopyPixels(*original);
  copy->Apply();
  painted_ = copy;
  if (shared != nullptr) {
    Material* own = Material::CopyOf(*shared);
    own->SetMainTexture(copy);
    renderer->SetMaterial(own);
    material_ = own;
  }
}

Texture2D* Paintable::PaintTexture() {
  Prepare();
  return painted_.Get();
}

Vector2 Paintable::ToPixel(Vector2 textureCoord) {
  // Must come before material_ is read, since it may be what creates that material. With scale 2
  // and no offset, (0.5, 0.25) on a 256 × 256 texture gives (256, 128); results past the edge are
  // left for PaintStroke to wrap or drop.
  const Texture2D* target = PaintTexture();
  if (target == nullptr) return textureCoord;
  Vector2 uv = textureCoord;
  if (const Material* own = material_.Get())
    uv = Vector2::Scale(uv, own->MainTextureScale()) + own->MainTextureOffset();
  return {uv.x * static_cast<float>(target->Width()), uv.y * static_cast<float>(target->Height())};
}

// ---- HitBetween ----

void HitBetween::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("pointA", pointA);
  t.Field("paintInterval", paintInterval, 0, 3600);
  t.Field("maxDistance", maxDistance);
  t.Field("layerMask", layerMask);
}

Ray HitBetween::PaintRay() const {
  const Transform* from = pointA.IsSet() ? pointA.Get() : GetTransform();
  if (from == nullptr) return Ray({}, Vector3::Zero());  // point A was destroyed: a ray that hits nothing
  return Ray(from->Position(), from->Forward());
}

bool HitBetween::FindPaintableHit(RaycastHit& hit) const {
  // The first hit outside the tool decides: if it has no Paintable, it blocks every later one.
  for (RaycastHit& candidate : Physics::RaycastAll(PaintRay(), maxDistance, layerMask)) {
    const Transform* hitTransform = candidate.collider->GetTransform();
    if (hitTransform != nullptr && hitTransform->IsChildOf(GetTransform())) continue;  // the tool itself
    if (candidate.collider->GetComponent<Paintable>() == nullptr) return false;
    hit = candidate;
    return true;
  }
  return false;
}

bool HitBetween::PaintNow() {
  const PaintDecal* decal = GetComponent<PaintDecal>();
  RaycastHit hit;
  if (decal == nullptr || !FindPaintableHit(hit)) {
    strokeSurface_ = nullptr;
    return false;
  }
  auto* surface = hit.collider->GetComponent<Paintable>();
  Texture2D* target = surface->PaintTexture();
  if (target == nullptr) {
    strokeSurface_ = nullptr;
    return false;
  }
  const PaintBrush brush = decal->Brush();
  const Vector2 pixel = surface->ToPixel(hit.textureCoord);
  // With radius 12 the limit is 96 pixels: a hit 90 away is joined, one 100 away makes a lone
  // round stamp.
  const bool joins =
      strokeSurface_.Get() == surface && Vector2::Distance(strokeEnd_, pixel) <= kStrokeJoinRadii * brush.radius;
  const Vector2 from = joins ? strokeEnd_ : pixel;
  strokeSurface_ = surface;
  strokeEnd_ = pixel;
  return PaintStroke(*target, from, pixel, brush);
}

void HitBetween::OnEnable() {
  // A new stroke: the first stamp comes at the next frame tick.
  stampDue_ = true;
  sinceStamp_ = 0;
  strokeSurface_ = nullptr;
}

void HitBetween::Update() {
  const float interval = std::max(paintInterval, 0.0f);
  sinceStamp_ += Time::DeltaTime();
  // With interval 0.05, an elapsed 0.07 stamps and keeps 0.02; an elapsed 0.3 keeps only 0.05, so
  // the next frame stamps once more.
  if (!stampDue_ && sinceStamp_ < interval) return;
  // The remainder keeps the cadence from drifting; a long frame builds no backlog.
  sinceStamp_ = stampDue_ ? 0 : std::min(sinceStamp_ - interval, interval);
  stampDue_ = false;
  PaintNow();
}

}  // namespace platform
