// A reference to any instance the instance container can hold, kept apart
// from its static type: an engine object is held by the engine's reference
// (so it counts as absent once destroyed, and never keeps the object alive),
// a plain object is shared (so it lives while anyone holds it).
//
// Two references are the same instance when they point to the same complete
// object, whatever base they were made from. An engine object is also told
// apart by its id, so a destroyed object is never mistaken for a new one
// that took its memory.
#pragma once

#include "platform/base/object.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace Brenn::Core {

class InstanceRef {
 public:
  InstanceRef() = default;
  InstanceRef(std::nullptr_t) {}

  // An engine object (or an empty pointer).
  template <std::derived_from<platform::Object> T>
  InstanceRef(T* object) : engine_(object) {
    if (object == nullptr) return;
    identity_ = dynamic_cast<const void*>(object);
    objectId_ = object->Id();
    runtimeType_ = typeid(*object);
  }

  // A plain object; engine objects belong to the engine and are passed by
  // pointer instead.
  template <typename T>
  requires(!std::derived_from<T, platform::Object>) InstanceRef(std::shared_ptr<T> object) {
    if (object == nullptr) return;
    if constexpr (std::is_polymorphic_v<T>) {
      identity_ = dynamic_cast<const void*>(object.get());
      runtimeType_ = typeid(*object);
    } else {
      identity_ = object.get();
      runtimeType_ = typeid(T);
    }
    shared_ = std::shared_ptr<void>(std::move(object), const_cast<void*>(identity_));
  }

  // Plain presence: a reference was given.
  bool IsSet() const { return identity_ != nullptr; }
  // Set, and for an engine object not destroyed.
  bool Alive() const { return identity_ != nullptr && (!IsEngineObject() || engine_.Alive()); }
  bool IsEngineObject() const { return engine_.IsSet(); }

  // The complete object's address, for identity only (it may be destroyed).
  const void* Identity() const { return identity_; }
  // The dynamic type of the object (its static type if not polymorphic).
  std::type_index RuntimeType() const { return runtimeType_; }
  // The engine object while it lives, else nullptr.
  platform::Object* EngineObject() const { return engine_.GetObject(); }
  // The owner of a plain object; empty for engine objects.
  const std::shared_ptr<void>& Shared() const { return shared_; }

  friend bool operator==(const InstanceRef& a, const InstanceRef& b) {
    return a.identity_ == b.identity_ && a.objectId_ == b.objectId_;
  }

 private:
  const void* identity_ = nullptr;
  std::uint64_t objectId_ = 0;
  std::type_index runtimeType_ = typeid(void);
  platform::RefBase engine_;
  std::shared_ptr<void> shared_;
};

}  // namespace Brenn::Core
