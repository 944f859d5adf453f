/*
 * Makes, caches and binds the OpenGL buffers that render targets are drawn into and read back
 * from. TargetCache::Get looks a target up by its id and calls Ensure, which rebuilds the buffers
 * when their shape differs; the caller then binds them for drawing or for reading. Erasing a cache
 * entry destroys its Framebuffer, whose destructor deletes the GL objects, so Release and Sweep
 * need the GL context to be current.
 */
#include "platform/render/gl/gl_framebuffers.h"

#include "platform/base/log.h"
#include "platform/render/render_target.h"

#include <algorithm>

namespace platform::gl {

namespace {

GLenum DepthFormat(int depthBits) { return depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24; }

GLuint Renderbuffer(GLenum format, int width, int height, int samples) {
  GLuint name = 0;
  glGenRenderbuffers(1, &name);
  glBindRenderbuffer(GL_RENDERBUFFER, name);
  if (samples > 1) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  }
  return name;
}

// Attaches colour (and depth) to a new framebuffer; 0 when incomplete.
GLuint MakeFramebuffer(GLuint color, GLuint depth) {
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  // The previous binding is not restored, so a rebuild in Ensure changes the current framebuffer.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  if (depth != 0) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &fbo);
    return 0;
  }
  glClearColor(0, 0, 0, 0);
  ClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | (depth != 0 ? GL_DEPTH_BUFFER_BIT : 0));
  return fbo;
}

void DeleteRenderbuffer(GLuint& name) {
  if (name != 0) glDeleteRenderbuffers(1, &name);
  name = 0;
}

void DeleteFramebuffer(GLuint& name) {
  if (name != 0) glDeleteFramebuffers(1, &name);
  name = 0;
}

}  // namespace

bool Framebuffer::Ensure(int width, int height, int depthBits, int samples) {
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // The clamped count is what gets compared and stored: a request for 16 where the driver allows 8
  // is kept as 8, so the same request next time matches and rebuilds nothing.
  samples = std::clamp(samples, 1, std::max(1, maxSamples));
  if (Exists() && width == width_ && height == height_ && depthBits == depthBits_ && samples == samples_) return true;
  Free();
  width_ = width, height_ = height, depthBits_ = depthBits, samples_ = samples;
  color_ = Renderbuffer(GL_RGBA8, width, height, 1);
  if (samples > 1) {
    msColor_ = Renderbuffer(GL_RGBA8, width, height, samples);
    if (depthBits > 0) msDepth_ = Renderbuffer(DepthFormat(depthBits), width, height, samples);
    msFbo_ = MakeFramebuffer(msColor_, msDepth_);
    // The resolve target carries no depth, since BindForReading copies colour alone.
    fbo_ = msFbo_ != 0 ? MakeFramebuffer(color_, 0) : 0;
  } else {
    if (depthBits > 0) depth_ = Renderbuffer(DepthFormat(depthBits), width, height, 1);
    fbo_ = MakeFramebuffer(color_, depth_);
  }
  if (fbo_ != 0) return true;
  Log::Error("Graphics: a {}x{} framebuffer with {} depth bits and {} samples cannot be made", width, height, depthBits,
             samples);
  // Deletes whatever part was made and zeroes the shape, so Exists() is false and the next Ensure
  // tries again.
  Free();
  return false;
}

void Framebuffer::Free() {
  DeleteFramebuffer(fbo_);
  DeleteFramebuffer(msFbo_);
  DeleteRenderbuffer(color_);
  DeleteRenderbuffer(depth_);
  DeleteRenderbuffer(msColor_);
  DeleteRenderbuffer(msDepth_);
  width_ = height_ = depthBits_ = samples_ = 0;
}

void Framebuffer::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ != 0 ? msFbo_ : fbo_);
  glViewport(0, 0, width_, height_);
}

void Framebuffer::BindForReading() const {
  if (msFbo_ != 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // Runs on each call, with no check for new drawing. The rectangles match because a multisample
    // resolve cannot scale. fbo_ stays bound for drawing too, so call BindForDrawing before
    // drawing more.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
}

Framebuffer* TargetCache::Get(const RenderTarget& target) {
  auto [it, added] = entries_.try_emplace(target.Id());
  if (added) it->second.target = RefBase(const_cast<RenderTarget*>(&target));
  Framebuffer& buffers = it->second.buffers;
  // On failure the entry stays with empty buffers, and a later Get retries. On success the pointer
  // holds until the entry is erased, as unordered_map never moves its elements.
  if (!buffers.Ensure(target.Width(), target.Height(), target.DepthBits(), target.AntiAliasing())) return nullptr;
  return &buffers;
}

void TargetCache::Release(const RenderTarget& target) { entries_.erase(target.Id()); }

void TargetCache::Sweep() {
  std::erase_if(entries_, [](const auto& item) { return !item.second.target.Alive(); });
}

}  // namespace platform::gl
