// What a camera draws, in order, worked out without the GPU: the enabled
// renderers of active scene objects on the layers of the camera's culling
// mask. Opaque meshes come first, nearest first (the depth buffer then
// rejects hidden pixels early); transparent meshes and sprites follow by
// sorting layer, order within the layer, then farthest first.
#pragma once

#include "platform/base/math.h"
#include "platform/render/material.h"

#include <vector>

namespace platform {

class Camera;
class Mesh;

struct DrawItem {
  const Mesh* mesh = nullptr;  // nullptr: the unit quad (0..1 in x and y) of a sprite
  Matrix4x4 model;
  ShaderKind shader = ShaderKind::Lit;
  Color color = Color::White();
  const Texture2D* texture = nullptr;
  Vector2 uvScale{1, 1};
  Vector2 uvOffset{0, 0};
  float viewDepth = 0;  // distance of the bounds' centre along the camera's forward axis
  int sortingLayer = 0;
  int sortingOrder = 0;
  bool transparent = false;
};

std::vector<DrawItem> BuildDrawList(const Camera& camera);

}  // namespace platform
