// How the value holders compare, print and save each value type. Numbers,
// vectors, colours, masks and rectangles are values; text and sprites are
// references, which may be empty (std::nullopt, an unset Ref).
#pragma once

#include "platform/base/field_transfer.h"
#include "platform/base/layer_mask.h"
#include "platform/base/math.h"
#include "platform/base/object.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>

namespace Brenn::Core::detail {

template <typename T>
struct IsReferenceValue : std::false_type {};
template <>
struct IsReferenceValue<std::optional<std::string>> : std::true_type {};
template <typename T>
struct IsReferenceValue<platform::Ref<T>> : std::true_type {};

inline bool IsEmptyReference(const std::optional<std::string>& text) { return !text.has_value(); }
template <typename T>
bool IsEmptyReference(const platform::Ref<T>& ref) {
  return !ref.IsSet();
}

// The value of a holder that was given none: zero, empty, and a colour of
// (0, 0, 0, 0).
template <typename T>
T DefaultOf() {
  if constexpr (std::is_same_v<T, platform::Color>) {
    return platform::Color::Clear();
  } else {
    return T{};
  }
}

// Exact equality, except that two NaNs count as equal (and 0 equals -0).
inline bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

inline bool ValuesEqual(std::int32_t a, std::int32_t b) { return a == b; }
inline bool ValuesEqual(float a, float b) { return SameFloat(a, b); }
inline bool ValuesEqual(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a == b; }
// Plain float comparison of every component: a NaN component is never equal.
inline bool ValuesEqual(platform::Vector2 a, platform::Vector2 b) { return a == b; }
inline bool ValuesEqual(platform::Vector3 a, platform::Vector3 b) { return a == b; }
inline bool ValuesEqual(platform::Color a, platform::Color b) {
  return SameFloat(a.r, b.r) && SameFloat(a.g, b.g) && SameFloat(a.b, b.b) && SameFloat(a.a, b.a);
}
inline bool ValuesEqual(platform::Rect a, platform::Rect b) {
  return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.width, b.width) && SameFloat(a.height, b.height);
}
inline bool ValuesEqual(platform::LayerMask a, platform::LayerMask b) { return a == b; }
// The same engine object.
template <typename T>
bool ValuesEqual(const platform::Ref<T>& a, const platform::Ref<T>& b) {
  return a == b;
}

inline std::string ValueText(std::int32_t value) { return std::to_string(value); }
inline std::string ValueText(float value) { return fmt::format("{}", value); }
inline std::string ValueText(const std::optional<std::string>& text) { return text.value_or(""); }
template <typename T>
std::string ValueText(const platform::Ref<T>& ref) {
  if (!ref.IsSet()) return "";
  const platform::Object* object = ref.Identity();
  return ref.Alive() ? object->Name() + " (" + object->Type().simpleName + ")" : "null";
}
// The engine's own text forms of its types.
template <typename T>
std::string ValueText(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Saved as the engine saves a field of the type; an empty text reference is
// left out (and so stays empty on load), a mask is its bits as one number.
template <typename T>
void TransferValue(platform::FieldTransfer& t, const char* name, T& value) {
  t.Field(name, value);
}
inline void TransferValue(platform::FieldTransfer& t, const char* name, std::optional<std::string>& text) {
  if (t.Reading() && !t.Has(name)) return;
  if (!t.Reading() && !text) return;
  if (!text) text.emplace();
  t.Field(name, *text);
}
inline void TransferValue(platform::FieldTransfer& t, const char* name, platform::LayerMask& mask) {
  t.Field(name, mask.value);
}

}  // namespace Brenn::Core::detail
