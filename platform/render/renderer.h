// Renderers: components that draw their scene object. A MeshRenderer draws
// the mesh of the MeshFilter beside it with its material; a SpriteRenderer
// draws a sprite as a quad. Sorting layers (by name, in the order of the
// sorting-layer list) and the order within a layer decide the drawing order
// of transparent and sprite renderers; opaque meshes use the depth buffer.
#pragma once

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene.h"

#include <string>
#include <vector>

namespace platform {

class SortingLayers {
 public:
  // The layer list; "Default" is always present and first by default.
  static void SetLayers(std::vector<std::string> names);
  static const std::vector<std::string>& Layers();
  // Position of the layer in the list; -1 for an unknown name.
  static int IndexOf(const std::string& name);
};

class Renderer : public Behaviour {
  LIPSTICK_OBJECT(Renderer, Behaviour)

 public:
  Material* GetMaterial() const { return material_.Get(); }
  void SetMaterial(Material* material) { material_ = material; }
  const std::string& SortingLayerName() const { return sortingLayer_; }
  void SetSortingLayerName(std::string name) { sortingLayer_ = std::move(name); }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // World-space bounds (for culling and tests).
  virtual Bounds WorldBounds() const = 0;

  void Transfer(FieldTransfer& t) override;

 protected:
  Ref<Material> material_;
  std::string sortingLayer_ = "Default";
  int sortingOrder_ = 0;
};

class MeshRenderer final : public Renderer {
  LIPSTICK_OBJECT(MeshRenderer, Renderer)

 public:
  Bounds WorldBounds() const override;
};

class SpriteRenderer final : public Renderer {
  LIPSTICK_OBJECT(SpriteRenderer, Renderer)

 public:
  Sprite* GetSprite() const { return sprite_.Get(); }
  void SetSprite(Sprite* sprite) { sprite_ = sprite; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  Bounds WorldBounds() const override;
  void Transfer(FieldTransfer& t) override;

 private:
  Ref<Sprite> sprite_;
  Color color_ = Color::White();
};

}  // namespace platform
