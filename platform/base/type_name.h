// The simple and full names of any C++ type, registered with the type
// registry or not: the full name has its namespaces joined with '.'
// ("Brenn.Core.OptionalInt"), the simple name has none ("OptionalInt").
// Template arguments are named the same way inside angle brackets, so
// "Brenn::Core::Singleton::ModuleDebugDataProvider<Game::Data>" reads
// "ModuleDebugDataProvider<Data>" and
// "Brenn.Core.Singleton.ModuleDebugDataProvider<Game.Data>". Types in an
// anonymous namespace are named as if it were not there.
//
// Names come from the compiler's run-time type information, so the dynamic
// type of a polymorphic object is named through RuntimeTypeNameOf.
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace platform {

struct TypeName {
  std::string simple;
  std::string full;
};

// Computed once per type and kept for the whole process.
const TypeName& TypeNameOf(const char* mangledName);
inline const TypeName& TypeNameOf(const std::type_info& type) { return TypeNameOf(type.name()); }
inline const TypeName& TypeNameOf(std::type_index type) { return TypeNameOf(type.name()); }

template <typename T>
const TypeName& TypeNameOf() {
  return TypeNameOf(typeid(T));
}

// The dynamic type of the object (its static type unless T is polymorphic).
template <typename T>
const TypeName& RuntimeTypeNameOf(const T& object) {
  return TypeNameOf(typeid(object));
}

namespace detail {
// Both names from a demangled C++ type name; exposed for its tests.
TypeName NamesFromDemangled(const std::string& demangled);
}  // namespace detail

}  // namespace platform
