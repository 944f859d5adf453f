// RangeValue<T>: a pair of values `from` and `to`, authored in the editor.
// Nothing checks that from is below to. The named classes (RangeInt, ...) add
// nothing but their (from, to) constructor.
#pragma once

#include "libs/core/values/value_traits.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Brenn::Core {

class RangeValueBase {
 public:
  virtual ~RangeValueBase() = default;
  virtual std::string ToString() const = 0;

 protected:
  RangeValueBase() = default;
  RangeValueBase(const RangeValueBase&) = default;
  RangeValueBase& operator=(const RangeValueBase&) = default;
};

template <typename T>
class RangeValue : public RangeValueBase {
 public:
  RangeValue(T fromValue, T toValue) : from(std::move(fromValue)), to(std::move(toValue)) {}

  // "(1 <-> 5)".
  std::string ToString() const override {
    return "(" + detail::ValueText(from) + " <-> " + detail::ValueText(to) + ")";
  }

  void Transfer(platform::FieldTransfer& t) {
    detail::TransferValue(t, "from", from);
    detail::TransferValue(t, "to", to);
  }

  T from;
  T to;
};

class RangeInt : public RangeValue<std::int32_t> {
 public:
  using RangeValue::RangeValue;
};
class RangeFloat : public RangeValue<float> {
 public:
  using RangeValue::RangeValue;
};
class RangeVector2 : public RangeValue<platform::Vector2> {
 public:
  using RangeValue::RangeValue;
};
class RangeVector3 : public RangeValue<platform::Vector3> {
 public:
  using RangeValue::RangeValue;
};
class RangeColor : public RangeValue<platform::Color> {
 public:
  using RangeValue::RangeValue;
};

}  // namespace Brenn::Core
