// OptionalValue<T>: an editor-authored setting that may be left unset without
// a magic value: a value with an InUse switch. Reading or writing Value()
// while it is not in use logs the warning "<Full.Class.Name>: NOT in use!";
// the read gives the type's default (not the stored value) and the write is
// dropped. Switching InUse off keeps the stored value, and switching it on
// again shows that value again.
//
// Equality (ValueIsEquals): an absent holder is never equal; holders of
// different InUse are not equal; two holders not in use are equal whatever
// they store; two in use compare their values by the value type's own
// equality, with two empty text or sprite references equal and two NaN
// floats equal.
//
// The named classes (OptionalInt, ...) add nothing but constructors.
#pragma once

#include "libs/core/values/value_traits.h"

#include "platform/base/log.h"
#include "platform/base/type_name.h"
#include "platform/render/sprite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Brenn::Core {

class OptionalValueBase {
 public:
  virtual ~OptionalValueBase() = default;
  virtual std::string ToString() const = 0;

 protected:
  OptionalValueBase() = default;
  OptionalValueBase(const OptionalValueBase&) = default;
  OptionalValueBase& operator=(const OptionalValueBase&) = default;
};

template <typename T>
class OptionalValue : public OptionalValueBase {
 public:
  // Not in use, with the default of T.
  OptionalValue() = default;
  // In use, with the value.
  explicit OptionalValue(T initial) : inUse(true), value(std::move(initial)) {}

  bool InUse() const { return inUse; }
  void SetInUse(bool use) { inUse = use; }

  T Value() const {
    if (inUse) return value;
    LogNotInUse();
    return detail::DefaultOf<T>();
  }
  void SetValue(T newValue) {
    if (inUse) {
      value = std::move(newValue);
    } else {
      LogNotInUse();
    }
  }

  // "InUse: True, Value: 5": the stored value, in use or not, without a log.
  std::string ToString() const override {
    return "InUse: " + std::string(inUse ? "True" : "False") + ", Value: " + detail::ValueText(value);
  }

  bool ValueIsEquals(const OptionalValue* other) const {
    if (other == nullptr || inUse != other->inUse) return false;
    if (!inUse) return true;
    if constexpr (detail::IsReferenceValue<T>::value) {
      const bool empty = detail::IsEmptyReference(value);
      const bool otherEmpty = detail::IsEmptyReference(other->value);
      if (empty || otherEmpty) return empty && otherEmpty;
    }
    return ValueNonNullIsEquals(other->Value());
  }
  // Two absent holders are equal; an absent one never equals a holder.
  static bool ValueIsEquals(const OptionalValue* p1, const OptionalValue* p2) {
    return p1 == nullptr ? p2 == nullptr : p1->ValueIsEquals(p2);
  }

  void Transfer(platform::FieldTransfer& t) {
    t.Field("inUse", inUse);
    detail::TransferValue(t, "value", value);
  }

 protected:
  // The stored value against another, by the value type's equality.
  virtual bool ValueNonNullIsEquals(const T& otherValue) const { return detail::ValuesEqual(value, otherValue); }

 private:
  void LogNotInUse() const { platform::Log::Warning("{}: NOT in use!", platform::RuntimeTypeNameOf(*this).full); }

  bool inUse = false;
  T value = detail::DefaultOf<T>();
};

class OptionalInt : public OptionalValue<std::int32_t> {
 public:
  using OptionalValue::OptionalValue;
};
class OptionalFloat : public OptionalValue<float> {
 public:
  using OptionalValue::OptionalValue;
};
// A text, or no text at all (std::nullopt, which is not the empty text).
class OptionalString : public OptionalValue<std::optional<std::string>> {
 public:
  using OptionalValue::OptionalValue;
};
class OptionalVector2 : public OptionalValue<platform::Vector2> {
 public:
  using OptionalValue::OptionalValue;
};
class OptionalVector3 : public OptionalValue<platform::Vector3> {
 public:
  using OptionalValue::OptionalValue;
};
// A colour with float channels, by default (0, 0, 0, 0).
class OptionalColor : public OptionalValue<platform::Color> {
 public:
  using OptionalValue::OptionalValue;
};
class OptionalLayerMask : public OptionalValue<platform::LayerMask> {
 public:
  using OptionalValue::OptionalValue;
  // In use, with the integer's bits as the mask.
  explicit OptionalLayerMask(std::int32_t bits) : OptionalValue(platform::LayerMask{bits}) {}
};
class OptionalRect : public OptionalValue<platform::Rect> {
 public:
  using OptionalValue::OptionalValue;
};
class OptionalSprite : public OptionalValue<platform::Ref<platform::Sprite>> {
 public:
  using OptionalValue::OptionalValue;
};

}  // namespace Brenn::Core
