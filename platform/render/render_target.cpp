/*
 * Brings a render target's settings into the supported range at construction and keeps the active
 * target as a service of the current engine. Releasing, reading back and blitting are passed on to
 * Graphics.
 */
#include "platform/render/render_target.h"

#include "platform/base/log.h"
#include "platform/render/graphics.h"
#include "platform/scene/engine.h"

#include <algorithm>

namespace platform {

LIPSTICK_REGISTER(RenderTarget, "RenderTarget");

namespace {

// The engine's active render target (reads come from it; none: the screen).
struct ActiveTarget {
  Ref<RenderTarget> target;
};

int CheckedSize(int size, const char* what) {
  // A size of 0 becomes 1, with an error logged, so construction still succeeds.
  const int clamped = std::clamp(size, 1, Texture2D::kMaxSize);
  if (clamped != size)
    Log::Error("RenderTarget: {} {} is outside 1..{}; using {}", what, size, Texture2D::kMaxSize, clamped);
  return clamped;
}

// For example 8 becomes 16, and 20 or 32 becomes 24.
int SupportedDepth(int bits) { return bits <= 0 ? 0 : bits <= 16 ? 16 : 24; }

// 1, 2, 4 or 8: the next power of two up, at most 8.
int SupportedSamples(int samples) {
  // Starting at 1 covers zero and negative requests; 3 gives 4, and 16 stops at 8.
  int supported = 1;
  while (supported < samples && supported < 8) supported *= 2;
  return supported;
}

}  // namespace

RenderTarget::RenderTarget(int width, int height, int depthBits, int antiAliasing)
    : width_(CheckedSize(width, "width")),
      height_(CheckedSize(height, "height")),
      depthBits_(SupportedDepth(depthBits)),
      antiAliasing_(SupportedSamples(antiAliasing)) {}

RenderTarget* RenderTarget::Active() { return Engine::Current().Service<ActiveTarget>().target.Get(); }

void RenderTarget::SetActive(RenderTarget* target) { Engine::Current().Service<ActiveTarget>().target = target; }

void RenderTarget::Release() { Graphics::Release(*this); }

void RenderTarget::ReadPixels(Texture2D& texture, RectInt rect, int destX, int destY) {
  // The source is whichever target is active at the time of the call, so SetActive has to come
  // first.
  Graphics::ReadPixels(Active(), rect, texture, destX, destY);
}

void RenderTarget::Blit(const Texture2D& source, RenderTarget& destination) { Graphics::Blit(source, destination); }

}  // namespace platform
