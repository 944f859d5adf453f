// The root of every engine object (scene objects, components, textures,
// materials, clips, data assets, ...) and the reference type that game code
// keeps in its fields.
//
// Ownership: the engine owns every object through the ObjectRegistry; code
// holds Ref<T>, which never keeps an object alive. A Ref answers both tests of
// absence: IsSet() (plain presence: the reference was given a value) and
// Alive() / operator bool (liveness: set, and the object was not destroyed).
// Using a Ref to a destroyed object throws MissingReferenceError, which the
// engine catches at the callback boundary and logs.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace platform {

struct TypeInfo;
class Object;

// Thrown when code uses a reference whose object has been destroyed, or an
// empty reference.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by operations that a routine or object does not support.
class NotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint64_t Id() const { return id_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // True once the object has been destroyed (immediately, or at the end of
  // the frame of a deferred destroy). The memory lives on until nobody holds
  // it, so raw pointers stay safe to test during the frame.
  bool IsDestroyed() const { return destroyed_; }

  // Objects made at run time belong to the stage that made them and go with
  // it; a survivor is kept across stage loads.
  bool SurvivesStageLoads() const { return survives_; }
  void SetSurvivesStageLoads(bool survives) { survives_ = survives; }
  int StageSerial() const { return stageSerial_; }

  virtual const TypeInfo& Type() const;
  static const TypeInfo& StaticType();
  // Approximate bytes this object holds (memory snapshots); pixel buffers
  // and the like add their payload.
  virtual size_t MemorySize() const { return sizeof(*this) + name_.capacity(); }

  // Deferred destruction at the end of the frame (at once when no frame runs;
  // the memory is still released only at the end of a frame).
  static void Destroy(Object* object);
  // Destroys now: callbacks run and liveness fails at once.
  static void DestroyImmediate(Object* object);

 protected:
  // The engine's part of destruction: components and scene objects run their
  // callbacks and detach here. Called once.
  virtual void OnEngineDestroy() {}
  // Why the object cannot be destroyed on its own at the moment, or nullptr.
  // Destroy and DestroyImmediate log the reason and leave the object as it is.
  virtual const char* DestroyRefusal() const { return nullptr; }

 private:
  friend class ObjectRegistry;
  std::uint64_t id_ = 0;
  size_t place_ = 0;  // in the registry's list
  std::string name_;
  int stageSerial_ = 0;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
  bool survives_ = false;
};

// Untyped part of Ref<T>, used by field transfer and the registry.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Object* object);

  bool IsSet() const { return raw_ != nullptr; }
  bool Alive() const { return raw_ != nullptr && !weak_.expired() && !raw_->IsDestroyed(); }
  explicit operator bool() const { return Alive(); }
  // The object, or nullptr when it fails the liveness test.
  Object* GetObject() const { return Alive() ? raw_ : nullptr; }
  // The identity the reference was set to, alive or not (for comparisons).
  const Object* Identity() const { return raw_; }
  void Reset() { *this = RefBase(); }

  friend bool operator==(const RefBase& a, const RefBase& b) { return a.raw_ == b.raw_; }

 protected:
  [[noreturn]] void ThrowMissing(const char* typeName) const;

  Object* raw_ = nullptr;
  std::weak_ptr<Object> weak_;
};

template <typename T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : RefBase(AsObject(object)), typed_(object) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : RefBase(other), typed_(other.Raw()) {}

  // Access that fails loudly: the object must pass the liveness test.
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  // nullptr when missing under the liveness test.
  T* Get() const { return Alive() ? typed_ : nullptr; }
  // The pointer the reference was set to, without any test.
  T* Raw() const { return typed_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.raw_ == b.raw_; }
  friend bool operator==(const Ref& a, const T* b) { return a.typed_ == b; }

 private:
  static Object* AsObject(T* object) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return object;
    } else {
      return dynamic_cast<Object*>(object);
    }
  }
  T& Checked() const {
    if (!Alive()) ThrowMissing(TypeNameOf());
    return *typed_;
  }
  static const char* TypeNameOf() {
    if constexpr (requires { T::StaticType(); }) {
      return T::StaticType().simpleName.c_str();
    } else {
      return typeid(T).name();
    }
  }
  T* typed_ = nullptr;
};

// Liveness test on a raw pointer: set and not destroyed.
inline bool IsAlive(const Object* object) { return object != nullptr && !object->IsDestroyed(); }

// For a routine step or callback that cannot go on without something it
// looks up: the object, or a MissingReferenceError that says what is missing
// ("smearAni: no state 'tumokouhong'"). The engine logs it with the
// component and the stage, and stops the routine.
template <typename T>
T& Require(T* found, std::string_view missing) {
  if (found == nullptr) throw MissingReferenceError(std::string(missing));
  return *found;
}

// The same for a field: "head: not set" or "head: the object has been destroyed".
template <typename T>
T& Require(const Ref<T>& field, std::string_view name) {
  if (T* object = field.Get()) return *object;
  throw MissingReferenceError(std::string(name) +
                              (field.IsSet() ? ": the object has been destroyed" : ": not set in the stage"));
}

}  // namespace platform

// Ref<T>'s error message names the type through its TypeInfo.
#include "platform/base/type_registry.h"
