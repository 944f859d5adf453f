// Type information and the type registry. Every component and data-asset
// class has a TypeInfo: its simple name ("ToolControl") and full name
// ("Brenn.Core.TransformRotate"), a factory, its base type and the operations
// callable by name with no argument or one int, float, string or object
// argument (repeated invocations, animation events, buttons bound in stage
// files).
//
// A class declares itself with LIPSTICK_OBJECT(Class, Base) in its body and
// defines its type information with LIPSTICK_REGISTER(Class, "Full.Name", ...)
// in its .cpp file. The base may be a class template with several arguments
// (LIPSTICK_OBJECT(Manager, Singleton<Manager, Provider>)); a base that
// declares no type information of its own is skipped, and the registered
// base is the nearest ancestor that does.
//
// Defining a type does not make it known by name: each engine has its own
// TypeRegistry, which the init function of the type's module fills
// (`engine.Types().Add<A, B>()`), so a stage file can name exactly the
// classes of the modules the program registered.
#pragma once

#include "platform/base/object.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

// The argument of an operation called by name.
using OperationArg = std::variant<std::monostate, int, float, std::string, RefBase>;

enum class OperationArgKind { None, Int, Float, String, Object };

struct Operation {
  OperationArgKind argKind = OperationArgKind::None;
  std::function<void(Object&, const OperationArg&)> call;
};

struct TypeInfo {
  std::string simpleName;
  std::string fullName;
  const TypeInfo* base = nullptr;
  // Empty for abstract types.
  std::function<std::shared_ptr<Object>()> factory;
  std::map<std::string, Operation, std::less<>> operations;
  // Facts about the class that a later layer works out when it registers
  // (the scene: which frame callbacks a behaviour class defines); 0 for
  // other classes.
  unsigned traits = 0;

  bool IsA(const TypeInfo& other) const;
  // Searches this type, then its bases.
  const Operation* FindOperation(std::string_view name) const;
};

// Makes a copy of an asset (a texture, a material, a clip) for
// InstantiateAsset; the copy is handed to the engine.
using AssetCloner = std::function<Object*(const Object& original)>;

class TypeRegistry {
 public:
  // Known by its full name and, unless another type has it already, by its
  // simple name. Adding a type again changes nothing.
  void Add(const TypeInfo& type);
  template <typename... T>
  void Add() {
    (Add(T::StaticType()), ...);
  }
  // By simple or full name; nullptr for a type no module registered.
  const TypeInfo* Find(std::string_view name) const;
  std::vector<const TypeInfo*> All() const;

  // Assets of the type (and its subtypes) are copied with the cloner.
  void AddAssetCloner(const TypeInfo& type, AssetCloner cloner);
  // The cloner of the nearest registered type the object is, or nullptr.
  const AssetCloner* FindAssetCloner(const TypeInfo& type) const;

 private:
  std::map<std::string, const TypeInfo*, std::less<>> types_;
  std::vector<std::pair<const TypeInfo*, AssetCloner>> cloners_;
};

// Calls the named operation on the object. Logs an error and returns false
// when the type has no such operation or the argument does not fit; an
// exception thrown by the operation propagates to the caller.
bool InvokeOperation(Object& target, std::string_view name, const OperationArg& arg = {});

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  void Op(const std::string& name, void (T::*method)()) {
    info_.operations[name] = {OperationArgKind::None,
                              [method](Object& o, const OperationArg&) { (static_cast<T&>(o).*method)(); }};
  }
  void Op(const std::string& name, void (T::*method)(int)) {
    info_.operations[name] = {OperationArgKind::Int, [method](Object& o, const OperationArg& a) {
                                (static_cast<T&>(o).*method)(std::get<int>(a));
                              }};
  }
  void Op(const std::string& name, void (T::*method)(float)) {
    info_.operations[name] = {OperationArgKind::Float, [method](Object& o, const OperationArg& a) {
                                (static_cast<T&>(o).*method)(std::get<float>(a));
                              }};
  }
  void Op(const std::string& name, void (T::*method)(const std::string&)) {
    info_.operations[name] = {OperationArgKind::String, [method](Object& o, const OperationArg& a) {
                                (static_cast<T&>(o).*method)(std::get<std::string>(a));
                              }};
  }
  void Op(const std::string& name, void (T::*method)(Object*)) {
    info_.operations[name] = {OperationArgKind::Object, [method](Object& o, const OperationArg& a) {
                                (static_cast<T&>(o).*method)(std::get<RefBase>(a).GetObject());
                              }};
  }

 private:
  TypeInfo& info_;
};

namespace detail {

// TypeInfo::traits of a class; a later layer specialises it for its own.
template <typename T, typename = void>
struct TypeTraitsOf {
  static constexpr unsigned kValue = 0;
};

template <typename T>
std::function<std::shared_ptr<Object>()> FactoryFor() {
  if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
    return {};
  } else {
    return [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
  }
}

template <typename T, typename Configure>
const TypeInfo& MakeType(const char* fullName, const TypeInfo* base, Configure configure) {
  static const TypeInfo* type = [&] {
    auto* info = new TypeInfo();  // lives for the whole process, like the class itself
    const std::string full = fullName;
    const auto dot = full.rfind('.');
    info->simpleName = dot == std::string::npos ? full : full.substr(dot + 1);
    info->fullName = full;
    info->base = base;
    info->factory = FactoryFor<T>();
    info->traits = TypeTraitsOf<T>::kValue;
    TypeBuilder<T> builder(*info);
    configure(builder);
    return info;
  }();
  return *type;
}

}  // namespace detail

}  // namespace platform

// In the class body: declares the class's type information. Everything after
// the class is its base, commas included.
#define LIPSTICK_OBJECT(Class, ...)                                          \
 public:                                                                     \
  using Super = __VA_ARGS__;                                                 \
  static const ::platform::TypeInfo& StaticType();                           \
  const ::platform::TypeInfo& Type() const override { return StaticType(); } \
                                                                             \
 private:

// In the .cpp file: defines the type information, made on first use. The
// optional third argument is a callable taking TypeBuilder<Class>& that
// declares the operations callable by name.
#define LIPSTICK_REGISTER(Class, FullName, ...)                                                   \
  const ::platform::TypeInfo& Class::StaticType() {                                               \
    return ::platform::detail::MakeType<Class>(FullName, &Super::StaticType(),                    \
                                               LIPSTICK_REGISTER_CONFIGURE_(Class, __VA_ARGS__)); \
  }                                                                                               \
  static_assert(true, "a semicolon follows the macro")

#define LIPSTICK_REGISTER_CONFIGURE_(Class, ...) \
  ::platform::detail::ConfigureOr<Class>(__VA_ARGS__ __VA_OPT__(, ) nullptr)

namespace platform::detail {
template <typename T, typename F>
auto ConfigureOr(F f, std::nullptr_t = nullptr) {
  if constexpr (std::is_same_v<F, std::nullptr_t>) {
    return [](TypeBuilder<T>&) {};
  } else {
    return f;
  }
}
}  // namespace platform::detail
