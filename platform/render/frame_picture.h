// What one frame draws on the screen, as a value: each camera's clear and
// view with the items it draws, and the overlay's quads, down to the ids and
// revisions of the meshes and textures they use. Drawing is a function of
// these, so two frames with equal pictures draw the same pixels: the second
// need not be drawn, and a window shows the first again.
#pragma once

#include "platform/base/math.h"
#include "platform/render/render_queue.h"
#include "platform/render/screen_overlay.h"

#include <cstdint>
#include <vector>

namespace platform {

class Camera;

// One camera's part of the frame: its view and what it draws, in order.
struct CameraPass {
  const Camera* camera = nullptr;
  Matrix4x4 viewProjection;
  std::vector<DrawItem> items;
};

class FramePicture {
 public:
  // The picture of passes drawn into the screen, then the overlay.
  FramePicture(const std::vector<CameraPass>& passes, const std::vector<ScreenQuad>& overlay);
  bool operator==(const FramePicture&) const = default;

 private:
  void Add(std::uint64_t value);
  void Add(float value);
  void Add(const Color& color);
  void Add(const Texture2D* texture);

  // Every value the drawing reads, in drawing order; floats by their bits.
  std::vector<std::uint64_t> values_;
};

}  // namespace platform
