// Older helpers: clearing and destroying objects, the first touch, UI alpha,
// date parsing by a custom pattern, and a shuffled copy of a list.
#pragma once

#include "platform/base/math.h"
#include "platform/base/random.h"

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {
class Graphic;
class Object;
class Transform;
}  // namespace platform

class ToolUnit {
 public:
  ToolUnit() = delete;

  // Detaches every direct child to the top level (keeping its world
  // placement) and destroys its object (deferred): `obj` has no children
  // right after the call.
  static void RemoveAllChildrenImmediate(platform::Transform* obj);
  // Deferred destruction of the object.
  static void DestroySceneObject(platform::Object* obj);

  // The first current touch is over a UI element that takes pointer rays;
  // false without a touch.
  static bool IsUITouched();
  // The first current touch's screen position in pixels; (0, 0) without one.
  static platform::Vector2 TouchPosition();

  // Parses `value`, which must match `format` exactly. Pattern letters:
  // yyyy yy y (year), MMMM MMM MM M (month), dd d (day), dddd ddd (day name,
  // checked and otherwise ignored), HH H (hour 0-23), hh h (hour 1-12) with
  // tt (AM or PM), mm m (minute), ss s (second), f to fffffff (fractions of
  // a second, that many digits); text in single or double quotes and a
  // character after a backslash stand for themselves, as does any other
  // character. Names are English. Throws std::invalid_argument when the
  // text does not match or names no valid date and time.
  static std::chrono::local_time<std::chrono::microseconds> DecodeTime(std::string_view value, std::string_view format);

  // The graphic's colour with this alpha, red, green and blue kept.
  static void SetGraphicAlpha(platform::Graphic* pTarget, float pAlpha);

  // A new list of the elements in random order, every order equally likely:
  // each element, in input order, goes to a random place of those made so
  // far, the end included. Drawn from the engine's shared generator; the
  // input is not changed.
  template <class T>
  static std::vector<T> RandomSort(const std::vector<T>& list) {
    std::vector<T> sorted;
    sorted.reserve(list.size());
    for (const T& element : list) {
      const auto place = platform::Random::Range(0, static_cast<std::int32_t>(sorted.size()) + 1);
      sorted.insert(sorted.begin() + place, element);
    }
    return sorted;
  }
};
