// The 3D texture-painting package: a tool carries a PaintDecal (what it
// paints) and a HitBetween (where: a ray from its point A along that
// transform's forward direction); a surface that can be painted carries a
// Paintable beside its collider. While the HitBetween is enabled it stamps
// the decal, every `paintInterval` seconds of game time, into the
// Paintable's texture at the texture coordinate where the ray hits, joining
// consecutive stamps into a continuous stroke.
#pragma once

#include "platform/paint/paint_stamp.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/scene.h"

namespace platform {

// What a tool paints. The radius is in pixels of the painted texture.
class PaintDecal final : public Component {
  LIPSTICK_OBJECT(PaintDecal, Component)

 public:
  Color color = Color::White();
  float radius = 12;
  // 0: hard edge; 1: fully soft, fading from the centre to the rim.
  float softness = 0.5f;
  float opacity = 1;

  PaintBrush Brush() const { return {color, radius, softness, opacity}; }
  void Transfer(FieldTransfer& t) override;
};

// A surface that takes paint: its collider's hits are painted into
// `texture`, or, when that is not set, into the main texture of the
// MeshRenderer beside it. On waking it paints into a private copy of that
// texture, shown through a copy of the renderer's material, so the shared
// texture and material assets are never changed.
class Paintable final : public Component {
  LIPSTICK_OBJECT(Paintable, Component)

 public:
  Ref<Texture2D> texture;

  // The private texture that is painted (made on first need if the renderer
  // had no texture yet at wake); nullptr when there is nothing to paint.
  Texture2D* PaintTexture();
  // A texture coordinate of the mesh as a pixel position in PaintTexture(),
  // through the material's texture scale and offset.
  Vector2 ToPixel(Vector2 textureCoord);

  void Transfer(FieldTransfer& t) override;

 protected:
  void EngineAwake() override { Prepare(); }

 private:
  void Prepare();

  Ref<Texture2D> painted_;  // the private copy
  Ref<Material> material_;  // the renderer's private material, if any
};

// Paints the PaintDecal of its own scene object where a ray from `pointA`
// (or, when that is not set, from this object) along its forward direction
// hits a Paintable. Colliders of the tool itself (this object and its
// children) do not stop the ray. Enable and disable it to start and stop.
class HitBetween final : public Behaviour {
  LIPSTICK_OBJECT(HitBetween, Behaviour)

 public:
  // Consecutive stamps this many decal radii apart or closer are joined by a
  // stroke; farther ones (a jump, another surface) start afresh.
  static constexpr float kStrokeJoinRadii = 8;

  Ref<Transform> pointA;
  // Seconds of game time between stamps; 0 stamps every frame.
  float paintInterval = 0.05f;
  float maxDistance = 1000;
  int layerMask = Physics::kDefaultRaycastLayers;

  // The ray a stamp is cast along now.
  Ray PaintRay() const;
  // Casts once and stamps; true when a Paintable was painted.
  bool PaintNow();

  void Transfer(FieldTransfer& t) override;
  void OnEnable() override;
  void Update() override;

 private:
  bool FindPaintableHit(RaycastHit& hit) const;

  float sinceStamp_ = 0;
  bool stampDue_ = true;
  // The end of the stroke so far, on `strokeSurface_`.
  Ref<Paintable> strokeSurface_;
  Vector2 strokeEnd_;
};

}  // namespace platform
