// Framebuffer objects: the colour (RGBA8) and depth buffers of render
// targets and of the screen. With anti-aliasing, drawing goes to
// multisampled buffers that are resolved into the single-sample colour
// buffer before any read or copy.
#pragma once

#include "platform/base/object.h"
#include "platform/render/gl/gl_api.h"

#include <cstdint>
#include <unordered_map>

namespace platform {
class RenderTarget;
}

namespace platform::gl {

class Framebuffer {
 public:
  Framebuffer() = default;
  ~Framebuffer() { Free(); }
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  // (Re)makes the buffers unless they already have this shape; new buffers
  // are cleared to transparent black. False when the driver refuses them.
  bool Ensure(int width, int height, int depthBits, int samples);
  void Free();
  bool Exists() const { return fbo_ != 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Binds the buffers that drawing goes to, with the viewport over all of them.
  void BindForDrawing() const;
  // Resolves anti-aliasing, then binds the colour buffer for reading.
  void BindForReading() const;

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  int width_ = 0, height_ = 0, depthBits_ = 0, samples_ = 0;
};

// The framebuffers of render targets, made on first use and freed when the
// target is released or destroyed.
class TargetCache {
 public:
  // The target's buffers, made or remade to its current shape; nullptr when
  // they cannot be made.
  Framebuffer* Get(const RenderTarget& target);
  void Release(const RenderTarget& target);
  void Sweep();

 private:
  struct Entry {
    RefBase target;
    Framebuffer buffers;
  };
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace platform::gl
