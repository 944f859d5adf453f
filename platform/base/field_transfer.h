// Serialised fields. A class lists its fields once, in Transfer(), and the
// same list serves stage files, data assets, object templates and cloning:
//
//   void Transfer(FieldTransfer& t) override {
//     Super::Transfer(t);
//     t.Field("speed", speed);
//     t.Field("target", target);   // Ref<Transform>: a reference
//   }
//
// Fields missing from a file keep their defaults. References point at scene
// objects or components of the same stage, or at resources. A field with a
// meaningful range names it, and a value read outside is brought into it
// with a warning that names the file and the place of the value:
//
//     t.Field("fieldOfView", fieldOfView, 1.0f, 179.0f);
#pragma once

#include "platform/base/log.h"
#include "platform/base/math.h"
#include "platform/base/object.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class FieldTransfer;

template <typename T>
concept TransferableStruct = requires(T& value, FieldTransfer& t) {
  value.Transfer(t);
};

class FieldTransfer {
 public:
  virtual ~FieldTransfer() = default;
  virtual bool Reading() const = 0;
  // Whether the next field of that name is there to be read (a field that is
  // absent keeps its value); a writer has every field.
  virtual bool Has(const char* /*name*/) const { return true; }

  virtual void Value(const char* name, bool& value) = 0;
  virtual void Value(const char* name, int& value) = 0;
  virtual void Value(const char* name, float& value) = 0;
  virtual void Value(const char* name, std::string& value) = 0;
  virtual void Value(const char* name, Vector2& value) = 0;
  virtual void Value(const char* name, Vector3& value) = 0;
  virtual void Value(const char* name, Vector4& value) = 0;
  virtual void Value(const char* name, Quaternion& value) = 0;
  virtual void Value(const char* name, Color& value) = 0;
  virtual void Value(const char* name, Color32& value) = 0;
  virtual void Value(const char* name, Rect& value) = 0;
  // Reads resolve to an object of the expected type (a scene object named by
  // a reference gives its component of that type); writes record `current`.
  virtual Object* Reference(const char* name, Object* current, const TypeInfo& expected) = 0;

  // Lists: BeginList returns false when the field is absent (reading); when
  // reading, `count` becomes the stored length. Element names are ignored.
  virtual bool BeginList(const char* name, size_t& count) = 0;
  virtual void EndList() = 0;
  virtual bool BeginStruct(const char* name) = 0;
  virtual void EndStruct() = 0;

  // Reading: reports a problem with the value just read for the field `name`
  // (inside a list, the element just read), naming where it came from. The
  // caller decides what the field keeps. Writers log the problem as it is.
  virtual void Report(LogLevel level, const char* name, std::string_view problem) {
    (void)name;
    Log::Write(level, std::string(problem));
  }

  template <typename T>
  void Field(const char* name, T& value) {
    if constexpr (std::is_enum_v<T>) {
      int raw = static_cast<int>(value);
      Value(name, raw);
      if (Reading()) value = static_cast<T>(raw);
    } else if constexpr (requires {
                           value.Raw();
                           typename std::remove_pointer_t<decltype(value.Raw())>;
                         }) {
      using Target = std::remove_pointer_t<decltype(value.Raw())>;
      Object* current = value.IsSet() ? const_cast<Object*>(value.Identity()) : nullptr;
      Object* read = Reference(name, current, Target::StaticType());
      if (Reading()) value = T(dynamic_cast<Target*>(read));
    } else if constexpr (requires {
                           typename T::value_type;
                           value.resize(0);
                         } &&
                         !std::is_same_v<T, std::string>) {
      size_t count = value.size();
      if (!BeginList(name, count)) return;
      if (Reading()) value.resize(count);
      for (auto& element : value) Field("", element);
      EndList();
    } else if constexpr (TransferableStruct<T>) {
      if (!BeginStruct(name)) return;
      value.Transfer(*this);
      EndStruct();
    } else {
      Value(name, value);
    }
  }

  // A number, an enumeration, or each coordinate of a 3D vector, with a
  // meaningful range.
  template <typename T, typename Bound>
  requires std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, Vector3>
  void Field(const char* name, T& value, Bound low, Bound high) {
    if constexpr (std::is_enum_v<T>) {
      int raw = static_cast<int>(value);
      Field(name, raw, static_cast<int>(low), static_cast<int>(high));
      value = static_cast<T>(raw);
    } else {
      Field(name, value);
      if (!Reading()) return;
      if constexpr (std::is_arithmetic_v<T>) {
        Clamp(name, value, static_cast<T>(low), static_cast<T>(high));
      } else {
        for (int i = 0; i < 3; ++i) Clamp(name, value[i], static_cast<float>(low), static_cast<float>(high));
      }
    }
  }

 private:
  template <typename N>
  void Clamp(const char* name, N& value, N low, N high) {
    if (value >= low && value <= high) return;
    const N clamped = std::clamp(value, low, high);
    Report(LogLevel::Warning, name, fmt::format("{} is outside {}..{}; using {}", value, low, high, clamped));
    value = clamped;
  }
};

}  // namespace platform
