// InstanceContainer: the process-wide registry from types to instances. An
// instance is bound under one or more types and fetched by any of them; a
// type is bound to at most one instance at a time, an instance may hold many
// types. The singleton framework registers every singleton here under its
// runtime type and looks singletons up here before it makes them.
//
// Invariant: type T maps to instance I exactly when T is in I's set of
// types. An instance may keep an entry with an empty set (a bind that was
// refused for every type). Instances are compared by identity and types by
// type identity: a base type, an interface and the runtime type are
// different keys, and a lookup never walks the inheritance tree.
//
// Engine objects are held by the engine's reference: once destroyed they
// count as absent (except inside a DestroyingScope), and the lookup that
// meets one unbinds it everywhere.
// Plain objects are shared and live while bound.
//
// Types are given as template arguments; binding an instance under a type it
// is not is refused at the bind, so Get<T>() always hands out a real T.
//
// The maps start empty with every engine (a program has one; tests make
// many). Main thread only: nothing is locked.
#pragma once

#include "libs/core/instance_ref.h"

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace Brenn::Core {

class InstanceContainer {
 public:
  InstanceContainer() = default;

  // Binds under the instance's own runtime type, without force: a type that
  // another instance holds keeps that binding (with a warning).
  static void Bind(const InstanceRef& instance);
  // Binds under each of the types, without force.
  template <typename... Types, typename Instance>
  requires(sizeof...(Types) > 0) static void Bind(const Instance& instance) { BindTyped<Types...>(instance, false); }
  // The same with force: a type held by another instance moves to this one.
  static void Rebind(const InstanceRef& instance);
  template <typename... Types, typename Instance>
  requires(sizeof...(Types) > 0) static void Rebind(const Instance& instance) { BindTyped<Types...>(instance, true); }

  // Removes the binding under the instance's own runtime type, or under each
  // of the types; types the instance does not hold are left alone.
  static void Unbind(const InstanceRef& instance);
  template <typename... Types>
  requires(sizeof...(Types) > 0) static void Unbind(const InstanceRef& instance) {
    Unbind(instance, {std::type_index(typeid(Types))...});
  }
  static void UnbindAll(const InstanceRef& instance);

  // The instance bound to the type, or an empty reference.
  static InstanceRef Get(std::type_index type);
  // The instance bound under T, as a T; nullptr when nothing is bound.
  template <typename T>
  static T* Get() {
    return static_cast<T*>(Find(typeid(T)));
  }

  // While one lives, the engine object it names stays registered although
  // the engine has already destroyed it: a destroy step tells its handlers
  // of the destruction with the instance still registered, and unbinds it
  // after. Scopes nest.
  class DestroyingScope {
   public:
    explicit DestroyingScope(const InstanceRef& instance);
    ~DestroyingScope();
    DestroyingScope(const DestroyingScope&) = delete;
    DestroyingScope& operator=(const DestroyingScope&) = delete;

   private:
    InstanceRef instance_;
  };

  // The types the instance holds (empty when it has no entry), and whether it
  // has an entry at all; for tests and tools.
  static std::set<std::type_index> TypesOf(const InstanceRef& instance);
  static bool HasEntry(const InstanceRef& instance);

 private:
  // A type to bind and the instance's address as that type.
  struct TypedAddress {
    std::type_index type;
    void* address;
  };

  template <typename... Types, typename Instance>
  static void BindTyped(const Instance& instance, bool force);
  template <typename Type, typename T>
  static void* AddressAs(T* raw);

  static void Bind(const InstanceRef& instance, bool force, std::initializer_list<TypedAddress> types);
  static void Unbind(const InstanceRef& instance, std::initializer_list<std::type_index> types);
  static void* Find(std::type_index type);
  static void LogNotA(std::type_index type, const InstanceRef& instance);
};

template <typename Type, typename T>
void* InstanceContainer::AddressAs(T* raw) {
  if constexpr (std::is_convertible_v<T*, Type*>) {
    return static_cast<Type*>(raw);
  } else if constexpr (std::is_polymorphic_v<T> && std::is_polymorphic_v<Type>) {
    return dynamic_cast<Type*>(raw);
  } else {
    return nullptr;
  }
}

template <typename... Types, typename Instance>
void InstanceContainer::BindTyped(const Instance& instance, bool force) {
  const InstanceRef ref(instance);
  if (!ref.Alive()) return;
  auto* raw = std::to_address(instance);
  const std::initializer_list<TypedAddress> types = {TypedAddress{typeid(Types), AddressAs<Types>(raw)}...};
  Bind(ref, force, types);
}

}  // namespace Brenn::Core
