/*
 * Keeps two maps in step: from a type to its binding, and from an instance's address to the set of
 * types it holds. Lookups go through FindBinding and FindEntry, which drop the bindings of
 * destroyed engine objects as they meet them, so cleanup happens on access. Code that needs the
 * maps takes them from State() and not from Storage(), because State() first ties them to the
 * current engine. DestroyingScope keeps a separate list of objects that still count as present.
 */
#include "libs/core/instance_container.h"

#include "libs/core/reset_with_engine.h"

#include "platform/base/log.h"
#include "platform/base/type_name.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace Brenn::Core {

namespace {

struct Binding {
  InstanceRef instance;
  // Kept beside the identity because a base can lie at another offset inside the object. Get<T>()
  // casts this void pointer straight to T*, so it must be the address as exactly that type.
  void* address = nullptr;  // the instance as the bound type
};

struct Entry {
  InstanceRef instance;
  std::set<std::type_index> types;
};

// typeInstanceMaps and instanceTypeMaps.
struct Maps {
  std::unordered_map<std::type_index, Binding> typeInstance;
  std::unordered_map<const void*, Entry> instanceType;
};

Maps& Storage() {
  static Maps maps;
  return maps;
}

// Replacing the maps also gives up the container's share of each plain object bound in them.
void Empty() { Storage() = Maps(); }

// Every engine starts with an empty container.
Maps& State() {
  detail::ResetWithEachEngine<&Empty>();
  return Storage();
}

const std::string& SimpleName(std::type_index type) { return platform::TypeNameOf(type).simple; }

// The destroyed engine objects that still count as registered (DestroyingScope).
std::vector<InstanceRef>& BeingDestroyed() {
  static std::vector<InstanceRef> instances;
  return instances;
}

// Bound and still to be handed out: alive, or inside its destroy step.
bool Present(const InstanceRef& instance) {
  if (instance.Alive()) return true;
  // A plain object has already passed as alive, so this search matters only for engine objects
  // that are destroyed.
  const auto& destroying = BeingDestroyed();
  return std::find(destroying.begin(), destroying.end(), instance) != destroying.end();
}

void Erase(const InstanceRef& instance) {
  auto& maps = State();
  auto it = maps.instanceType.find(instance.Identity());
  if (it == maps.instanceType.end()) return;
  for (const std::type_index& type : it->second.types) maps.typeInstance.erase(type);
  maps.instanceType.erase(it);
}

// The entry of the live instance, or nullptr. The entry of a destroyed engine
// object (this one, or an earlier one whose memory this one now occupies) is
// removed on the way.
Entry* FindEntry(const InstanceRef& instance) {
  auto& maps = State();
  auto it = maps.instanceType.find(instance.Identity());
  if (it == maps.instanceType.end()) return nullptr;
  // The key is only an address, so the stored reference is compared too: its object id tells a new
  // object from an earlier one at the same place.
  if (it->second.instance == instance && Present(it->second.instance)) return &it->second;
  // A copy is passed because Erase removes the entry that holds the original reference.
  Erase(InstanceRef(it->second.instance));
  return nullptr;
}

// The live binding of the type, or nullptr; a destroyed instance met here is
// unbound everywhere.
const Binding* FindBinding(std::type_index type) {
  auto& maps = State();
  auto it = maps.typeInstance.find(type);
  if (it == maps.typeInstance.end()) return nullptr;
  if (Present(it->second.instance)) return &it->second;
  Erase(InstanceRef(it->second.instance));
  return nullptr;
}

}  // namespace

void InstanceContainer::Bind(const InstanceRef& instance) {
  if (!instance.Alive()) return;
  Bind(instance, false, {TypedAddress{instance.RuntimeType(), const_cast<void*>(instance.Identity())}});
}

void InstanceContainer::Rebind(const InstanceRef& instance) {
  if (!instance.Alive()) return;
  Bind(instance, true, {TypedAddress{instance.RuntimeType(), const_cast<void*>(instance.Identity())}});
}

void InstanceContainer::Bind(const InstanceRef& instance, bool force, std::initializer_list<TypedAddress> types) {
  auto& maps = State();
  Entry* entry = FindEntry(instance);
  // The entry is made before any type is accepted, so a plain object refused for every type is
  // still shared by it. The pointer stays good through the loop, since erasing other elements of
  // an unordered_map does not move this one.
  if (entry == nullptr) entry = &maps.instanceType.emplace(instance.Identity(), Entry{instance, {}}).first->second;
  for (const TypedAddress& typed : types) {
    if (typed.address == nullptr) {
      LogNotA(typed.type, instance);
      continue;
    }
    // Binding a type again changes nothing, and a holder found below is therefore a different
    // instance.
    if (entry->types.count(typed.type) != 0) continue;
    if (const Binding* other = FindBinding(typed.type)) {
      // Copied because Unbind erases the binding that other points to, and a plain holder may have
      // no other owner.
      const InstanceRef holder = other->instance;
      if (!force) {
        platform::Log::Warning(
            "InstanceContainer->Bind: can NOT bind type [{}] to instance [{}], because type ALREADY bind to other "
            "instance [{}]",
            SimpleName(typed.type), SimpleName(instance.RuntimeType()), SimpleName(holder.RuntimeType()));
        continue;
      }
      // The old holder gives up the type first, so that its set does not go on listing a type that
      // maps elsewhere.
      Unbind(holder, {typed.type});
    }
    maps.typeInstance[typed.type] = Binding{instance, typed.address};
    entry->types.insert(typed.type);
  }
}

void InstanceContainer::LogNotA(std::type_index type, const InstanceRef& instance) {
  platform::Log::Error(
      "InstanceContainer->Bind: can NOT bind type [{}] to instance [{}], because instance is NOT a [{}]",
      SimpleName(type), SimpleName(instance.RuntimeType()), SimpleName(type));
}

void InstanceContainer::Unbind(const InstanceRef& instance) {
  if (!instance.IsSet()) return;
  Unbind(instance, {instance.RuntimeType()});
}

void InstanceContainer::Unbind(const InstanceRef& instance, std::initializer_list<std::type_index> types) {
  if (!instance.IsSet()) return;
  Entry* entry = FindEntry(instance);
  if (entry == nullptr) return;
  auto& maps = State();
  for (const std::type_index& type : types) {
    // A type this instance does not hold is skipped before the type map is touched, otherwise
    // another instance's binding would be lost.
    if (entry->types.erase(type) == 0) continue;
    maps.typeInstance.erase(type);
  }
  // An entry without types goes, and with it the container's share of a plain object. This also
  // clears an entry left empty by refused binds, even when none of the given types matched.
  if (entry->types.empty()) maps.instanceType.erase(instance.Identity());
}

void InstanceContainer::UnbindAll(const InstanceRef& instance) {
  if (!instance.IsSet() || FindEntry(instance) == nullptr) return;
  Erase(instance);
}

InstanceRef InstanceContainer::Get(std::type_index type) {
  const Binding* binding = FindBinding(type);
  return binding != nullptr ? binding->instance : InstanceRef();
}

void* InstanceContainer::Find(std::type_index type) {
  const Binding* binding = FindBinding(type);
  return binding != nullptr ? binding->address : nullptr;
}

InstanceContainer::DestroyingScope::DestroyingScope(const InstanceRef& instance) : instance_(instance) {
  BeingDestroyed().push_back(instance_);
}

InstanceContainer::DestroyingScope::~DestroyingScope() {
  auto& destroying = BeingDestroyed();
  // Removes one element, the latest, so an outer scope on the same instance keeps its own. A
  // reverse iterator's base() lies one past its element, hence the step by next before converting.
  if (const auto it = std::find(destroying.rbegin(), destroying.rend(), instance_); it != destroying.rend())
    destroying.erase(std::next(it).base());
}

std::set<std::type_index> InstanceContainer::TypesOf(const InstanceRef& instance) {
  const Entry* entry = instance.IsSet() ? FindEntry(instance) : nullptr;
  return entry != nullptr ? entry->types : std::set<std::type_index>();
}

bool InstanceContainer::HasEntry(const InstanceRef& instance) {
  return instance.IsSet() && FindEntry(instance) != nullptr;
}

}  // namespace Brenn::Core
