// Where the screen (the game's pixels) sits in a window of another size: the
// largest rectangle of the screen's aspect that fits, centred (letterboxed),
// and the conversion of window positions (origin top left, as the window
// system reports them) to screen pixels (origin bottom left); the size of a
// screen that follows its window, and the safe area the window's host leaves
// on it. Pure math, so it is testable without a window.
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

  // The part of the screen that the window's borders given (window units:
  // what a notch, rounded corners or a home bar cover) leave uncovered, in
  // screen pixels, origin bottom left.
  Rect SafeArea(float top, float right, float bottom, float left) const {
    const Rect view = Viewport();
    const float x0 = std::max(view.XMin(), left), y0 = std::max(view.YMin(), bottom);
    const float x1 = std::min(view.XMax(), static_cast<float>(windowWidth) - right);
    const float y1 = std::min(view.YMax(), static_cast<float>(windowHeight) - top);
    const float sx = static_cast<float>(screenWidth) / view.width, sy = static_cast<float>(screenHeight) / view.height;
    return {(x0 - view.x) * sx, (y0 - view.y) * sy, std::max(0.0f, x1 - x0) * sx, std::max(0.0f, y1 - y0) * sy};
  }
};

// The size of a screen that follows its window (of `windowWidth` x
// `windowHeight` pixels): the whole window, narrowed to the widest aspect the
// game is laid out for, its design screen's. Taller windows are taken whole,
// as phones are; a portrait game in a landscape window gets the centred
// portrait band, and the sides show its backdrop. With `exactAspect` (the
// screen of a given phone) the largest of the design's aspect instead.
struct PixelSize {
  int width = 1;
  int height = 1;
  bool operator==(const PixelSize&) const = default;
};
inline PixelSize FollowingScreenSize(int windowWidth, int windowHeight, int designWidth, int designHeight,
                                     bool exactAspect) {
  const int width = std::max(1, windowWidth), height = std::max(1, windowHeight);
  const double aspect = static_cast<double>(std::max(1, designWidth)) / std::max(1, designHeight);
  const double widest = height * aspect;
  if (exactAspect) {
    if (width < widest) return {width, std::max(1, static_cast<int>(width / aspect + 0.5))};
    return {std::max(1, static_cast<int>(widest + 0.5)), height};
  }
  return {std::min(width, std::max(1, static_cast<int>(widest + 0.5))), height};
}

}  // namespace platform
