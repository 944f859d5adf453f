/*
 * Looks up types, operations and asset cloners at run time, and calls operations by name.
 * InvokeOperation starts from the target's own TypeInfo, climbs the base chain to find the
 * operation, fits the argument to the kind it declares, and calls it only when the two agree.
 */
#include "platform/base/type_registry.h"

#include "platform/base/log.h"

namespace platform {

namespace {

const char* KindName(OperationArgKind kind) {
  switch (kind) {
    case OperationArgKind::None: return "no argument";
    case OperationArgKind::Int: return "an int";
    case OperationArgKind::Float: return "a float";
    case OperationArgKind::String: return "a string";
    case OperationArgKind::Object: return "an object";
  }
  return "?";
}

// Relies on OperationArg and OperationArgKind listing their alternatives in the same order: a
// float sits at index 2, and Float is 2.
OperationArgKind KindOf(const OperationArg& arg) { return static_cast<OperationArgKind>(arg.index()); }
}  // namespace

// Compares addresses, not names, since MakeType builds one TypeInfo per class. A type counts as
// its own subtype.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base)
    if (t == &other) return true;
  return false;
}

// The nearest type wins, so an operation of a derived class hides one of the same name in its
// base.
const Operation* TypeInfo::FindOperation(std::string_view name) const {
  for (const TypeInfo* t = this; t != nullptr; t = t->base) {
    auto it = t->operations.find(name);
    if (it != t->operations.end()) return &it->second;
  }
  return nullptr;
}

void TypeRegistry::Add(const TypeInfo& type) {
  types_[type.fullName] = &type;
  // The simple name finds the type too, unless another type already has it.
  types_.try_emplace(type.simpleName, &type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  // A type can sit under two keys, so only its full-name entry counts; the result is ordered by
  // full name.
  for (const auto& [name, type] : types_)
    if (name == type->fullName) out.push_back(type);
  return out;
}

void TypeRegistry::AddAssetCloner(const TypeInfo& type, AssetCloner cloner) {
  cloners_.emplace_back(&type, std::move(cloner));
}

const AssetCloner* TypeRegistry::FindAssetCloner(const TypeInfo& type) const {
  for (const auto& [clonedType, cloner] : cloners_)
    if (type.IsA(*clonedType)) return &cloner;
  return nullptr;
}

bool InvokeOperation(Object& target, std::string_view name, const OperationArg& arg) {
  const TypeInfo& type = target.Type();
  const Operation* op = type.FindOperation(name);
  if (op == nullptr) {
    Log::Error("{} '{}' has no operation named '{}'", type.simpleName, target.Name(), name);
    return false;
  }
  // Adapted in a copy, so the error below can still name the kind the caller passed.
  OperationArg given = arg;
  // An int where a float is expected is the same number; a missing argument
  // is the type's zero value, as the animation and button bindings pass them.
  if (op->argKind == OperationArgKind::Float && KindOf(arg) == OperationArgKind::Int) {
    given = static_cast<float>(std::get<int>(arg));
  } else if (KindOf(arg) == OperationArgKind::None) {
    switch (op->argKind) {
      case OperationArgKind::Int: given = 0; break;
      case OperationArgKind::Float: given = 0.0f; break;
      case OperationArgKind::String: given = std::string(); break;
      case OperationArgKind::Object: given = RefBase(); break;
      case OperationArgKind::None: break;
    }
  }
  // An operation without an argument accepts any and ignores it.
  if (op->argKind != OperationArgKind::None && KindOf(given) != op->argKind) {
    Log::Error("{}->{} takes {}, not {}", type.simpleName, name, KindName(op->argKind), KindName(KindOf(arg)));
    return false;
  }
  op->call(target, given);
  return true;
}

}  // namespace platform
