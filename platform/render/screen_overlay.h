// What is drawn over the cameras' output on the screen: flat, textured or
// coloured quads in screen pixels (origin bottom left), in order. The UI and
// the publisher SDK's placeholders add theirs through providers; the renderer
// collects them in the render step and draws them last.
#pragma once

#include "platform/base/math.h"

#include <functional>
#include <vector>

namespace platform {

class Engine;
class Texture2D;

struct ScreenQuad {
  Rect rect;                           // pixels
  Color color = Color::White();        // multiplies the texture
  const Texture2D* texture = nullptr;  // nullptr: a plain colour
  Rect uv{0, 0, 1, 1};                 // normalised texture rectangle
  // Optional clip rectangle in pixels (width 0: no clipping).
  Rect clip;
};

class ScreenOverlay {
 public:
  using Provider = std::function<void(std::vector<ScreenQuad>& out)>;
  // The engine's providers run in the order added: the modules' inits add
  // theirs in the order of the module list (the UI first, then later
  // layers such as the ads placeholders, which draw on top).
  static void AddProvider(Engine& engine, Provider provider);
  // The running engine's quads of this frame.
  static std::vector<ScreenQuad> Collect();
};

}  // namespace platform
