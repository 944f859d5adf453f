/*
 * Builds the sorted list of items that one camera draws. BuildDrawList walks the scene tree, drops
 * renderers on layers outside the culling mask, and lets SpriteItem or MeshItem fill an item or
 * decline it. It then adds the depth and sorting keys and sorts the whole list once. Ties keep the
 * order of the walk, because the sort is stable.
 */
#include "platform/render/render_queue.h"

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_runtime.h"
#include "platform/scene/transform.h"

#include <algorithm>

namespace platform {

namespace {

// Calls `visit` for every enabled component of type T on an active scene
// object, depth first in stage order.
template <typename T, typename Visit>
void ForEachActive(const SceneObject& object, Visit& visit) {
  // Returning before the children are visited leaves out the whole subtree of an inactive object.
  if (!object.ActiveInHierarchy()) return;
  for (T* component : object.GetComponents<T>())
    if (component->Enabled()) visit(*component);
  for (const Transform* child : object.GetTransform()->Children()) ForEachActive<T>(*child->GetSceneObject(), visit);
}

template <typename T, typename Visit>
void ForEachActive(Visit visit) {
  // A snapshot: nothing is created while the list is walked, but be safe.
  const std::vector<SceneObject*> roots = Scene::Current().Roots();
  for (const SceneObject* root : roots) ForEachActive<T>(*root, visit);
}

bool OnLayers(int cullingMask, int layer) {
  // The range test comes first because shifting by a negative count or by 32 and more is
  // undefined. A mask of 5 (binary 101) accepts layers 0 and 2 and rejects layer 1.
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u) != 0;
}

int SortingLayerOf(const Renderer& renderer) {
  const int index = SortingLayers::IndexOf(renderer.SortingLayerName());
  // Looked up by name because "Default" may stand anywhere in the list; SetLayers makes sure that
  // it is there.
  return index >= 0 ? index : SortingLayers::IndexOf("Default");
}

void ApplyMaterial(DrawItem& item, const Material* material) {
  // Without a material the item keeps its defaults: lit, white and untextured.
  if (material == nullptr) return;
  item.shader = material->Shader();
  item.color = material->GetColor();
  item.texture = material->MainTexture();
  item.uvScale = material->MainTextureScale();
  item.uvOffset = material->MainTextureOffset();
}

bool MeshItem(const MeshRenderer& renderer, DrawItem& item) {
  const auto* filter = renderer.GetComponent<MeshFilter>();
  item.mesh = filter ? filter->mesh.Get() : nullptr;
  if (item.mesh == nullptr) return false;
  item.model = renderer.GetTransform()->LocalToWorldMatrix();
  ApplyMaterial(item, renderer.GetMaterial());
  // Must follow ApplyMaterial, which sets the shader this is derived from.
  item.transparent = item.shader == ShaderKind::Transparent;
  return true;
}

bool SpriteItem(const SpriteRenderer& renderer, DrawItem& item) {
  const Sprite* sprite = renderer.GetSprite();
  if (sprite == nullptr) return false;
  // Runs first so that the sprite's values replace the material's shader, texture and UVs, while
  // the material's colour survives as a factor of the tint.
  ApplyMaterial(item, renderer.GetMaterial());
  // Sprites are always blended and show their own texture rectangle.
  item.shader = ShaderKind::Transparent;
  item.transparent = true;
  item.color = item.color * renderer.GetColor();
  item.texture = sprite->GetTexture();
  const Rect uv = sprite->UvRect();
  item.uvScale = {uv.width, uv.height};
  item.uvOffset = {uv.x, uv.y};
  // World units before the transform: 200x100 pixels at 100 pixels per unit give 2x1, and a pivot
  // of (0.5, 0.5) puts the lower left corner at (-1, -0.5).
  const Vector2 size = sprite->NativeSize() / sprite->PixelsPerUnit();
  const Vector3 corner{-sprite->Pivot().x * size.x, -sprite->Pivot().y * size.y, 0};
  // Applied right to left: the unit quad is scaled to size, shifted so that the pivot sits at the
  // origin, then taken to world space.
  item.model = renderer.GetTransform()->LocalToWorldMatrix() * Matrix4x4::Translate(corner) *
               Matrix4x4::Scale({size.x, size.y, 1});
  return true;
}

}  // namespace

std::vector<DrawItem> BuildDrawList(const Camera& camera) {
  const Transform* eye = camera.GetTransform();
  const Vector3 eyePosition = eye->Position();
  const Vector3 forward = eye->Forward();
  std::vector<DrawItem> items;
  ForEachActive<Renderer>([&](const Renderer& renderer) {
    if (!OnLayers(camera.cullingMask, renderer.GetSceneObject()->Layer())) return;
    DrawItem item;
    // The type test makes the static_cast valid; a renderer of neither type is skipped.
    const bool drawable = renderer.Type().IsA(SpriteRenderer::StaticType())
                              ? SpriteItem(static_cast<const SpriteRenderer&>(renderer), item)
                              : renderer.Type().IsA(MeshRenderer::StaticType()) &&
                                    MeshItem(static_cast<const MeshRenderer&>(renderer), item);
    if (!drawable) return;
    // A projection, not the straight distance: with the eye at the origin and forward (0, 0, 1), a
    // centre at (3, 0, 4) has depth 4, not 5. It is negative behind the camera.
    item.viewDepth = Vector3::Dot(renderer.WorldBounds().center - eyePosition, forward);
    item.sortingLayer = SortingLayerOf(renderer);
    item.sortingOrder = renderer.SortingOrder();
    items.push_back(item);
  });
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (!a.transparent) return a.viewDepth < b.viewDepth;
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    // The reverse of the opaque rule, since blending needs what lies behind drawn first: depth 9
    // comes before depth 2.
    return a.viewDepth > b.viewDepth;
  });
  return items;
}

}  // namespace platform
