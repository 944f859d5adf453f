// Where the screen (the game's pixels) sits in a window of another size: the
// largest rectangle of the screen's aspect that fits, centred (letterboxed),
// and the conversion of window positions (origin top left, as the window
// system reports them) to screen pixels (origin bottom left). Pure math, so
// it is testable without a window.
#pragma once

#include "platform/base/math.h"

#include <algorithm>

namespace platform {

struct WindowMapping {
  int windowWidth = 1;
  int windowHeight = 1;
  int screenWidth = 1;
  int screenHeight = 1;

  // The screen's rectangle in the window, in window units, origin bottom left.
  Rect Viewport() const {
    const float sw = static_cast<float>(screenWidth), sh = static_cast<float>(screenHeight);
    const float ww = static_cast<float>(windowWidth), wh = static_cast<float>(windowHeight);
    const float scale = std::min(ww / sw, wh / sh);
    const float width = sw * scale, height = sh * scale;
    return {(ww - width) * 0.5f, (wh - height) * 0.5f, width, height};
  }

  // A window position (top-left origin) as a screen position; the y axis is
  // flipped here and nowhere else.
  Vector2 ToScreen(Vector2 window) const {
    const Rect view = Viewport();
    const float fromBottom = static_cast<float>(windowHeight) - 1.0f - window.y;
    return {(window.x - view.x) * static_cast<float>(screenWidth) / view.width,
            (fromBottom - view.y) * static_cast<float>(screenHeight) / view.height};
  }
};

}  // namespace platform
