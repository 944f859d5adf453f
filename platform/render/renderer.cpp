/*
 * Holds the sorting layer list and works out the world bounds of mesh and sprite renderers. Both
 * kinds of bounds pass a local box through TransformBounds, and the draw list takes its depth from
 * their centre. Transfer hands the fields on, those of the base class first.
 */
#include "platform/render/renderer.h"

#include "platform/scene/transform.h"

#include <algorithm>

namespace platform {

LIPSTICK_REGISTER(Renderer, "Renderer");
LIPSTICK_REGISTER(MeshRenderer, "MeshRenderer");
LIPSTICK_REGISTER(SpriteRenderer, "SpriteRenderer");

namespace {

std::vector<std::string>& LayerList() {
  // Built on first use, so the list is ready even for a call made during static initialisation.
  static std::vector<std::string> layers{"Default"};
  return layers;
}

// The world box around a local box under a transform's matrix.
Bounds TransformBounds(const Matrix4x4& toWorld, Vector3 localMin, Vector3 localMax) {
  Vector3 low{}, high{};
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of the corner number pick the sides: corner 5 (binary 101) takes max x, min y and
    // max z. All eight are needed because a rotation can turn any of them into an extreme.
    const Vector3 local{corner & 1 ? localMax.x : localMin.x, corner & 2 ? localMax.y : localMin.y,
                        corner & 4 ? localMax.z : localMin.z};
    const Vector3 world = toWorld.MultiplyPoint3x4(local);
    // The first corner seeds both ends; starting from zero would stretch the box to the world
    // origin.
    low = corner == 0 ? world : Vector3::Min(low, world);
    high = corner == 0 ? world : Vector3::Max(high, world);
  }
  // Centre and half size: 1 to 5 on an axis gives 3 and 2.
  return {(low + high) * 0.5f, (high - low) * 0.5f};
}

}  // namespace

void SortingLayers::SetLayers(std::vector<std::string> names) {
  // A "Default" already in the list keeps its place, so layers can be put before it.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  LayerList() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Layers() { return LayerList(); }

int SortingLayers::IndexOf(const std::string& name) {
  const auto& layers = LayerList();
  const auto it = std::find(layers.begin(), layers.end(), name);
  return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

void Renderer::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("material", material_);
  t.Field("sortingLayer", sortingLayer_);
  t.Field("sortingOrder", sortingOrder_);
}

Bounds MeshRenderer::WorldBounds() const {
  const auto* filter = GetComponent<MeshFilter>();
  const Mesh* mesh = filter ? filter->mesh.Get() : nullptr;
  const Transform* transform = GetTransform();
  // No mesh gives a box of zero size at the object's position.
  if (mesh == nullptr) return {transform->Position(), {}};
  const Bounds& local = mesh->GetBounds();
  return TransformBounds(transform->LocalToWorldMatrix(), local.Min(), local.Max());
}

Bounds SpriteRenderer::WorldBounds() const {
  const Transform* transform = GetTransform();
  const Sprite* sprite = sprite_.Get();
  if (sprite == nullptr) return {transform->Position(), {}};
  const Vector2 size = sprite->NativeSize() / sprite->PixelsPerUnit();
  // The same corner as SpriteItem uses for drawing; the two must agree, or the sort depth would
  // not match the visible quad.
  const Vector3 low{-sprite->Pivot().x * size.x, -sprite->Pivot().y * size.y, 0};
  return TransformBounds(transform->LocalToWorldMatrix(), low, low + Vector3{size.x, size.y, 0});
}

void SpriteRenderer::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("sprite", sprite_);
  t.Field("color", color_);
}

}  // namespace platform
