// ObjectUtil: get a component or add it when missing, remove a component,
// and clone object templates (from a reference or from a resource-folder
// path) under a parent with a placement rule, or make an empty scene object
// when there is no template. ComponentExtensions and SceneObjectExtensions
// offer the component operations on an object passed by reference.
//
// Component types come as a TypeInfo (the typed forms) or as the type
// parameter T (the generic forms); both behave alike. A template, component
// or scene object counts as missing when it is empty or destroyed. Missing
// templates make Instantiate return nullptr without a log; a missing object
// an operation acts on is logged and the operation gives nullptr or does
// nothing.
#pragma once

#include "libs/core/missing.h"
#include "libs/core/transform_util.h"

#include "platform/base/type_name.h"
#include "platform/scene/clone.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"

#include <concepts>
#include <string_view>

namespace Brenn::Core {

class ObjectUtil {
 public:
  using StayOption = TransformUtil::StayOption;

  // The first component of the type, else a new one added to the object. An
  // add that the engine does not deliver is logged and gives nullptr.
  static platform::Component* GetOrAddComponent(platform::SceneObject* go, const platform::TypeInfo& type);
  static platform::Component* GetOrAddComponent(platform::Component* com, const platform::TypeInfo& type);
  template <typename T>
  static T* GetOrAddComponent(platform::SceneObject* go);
  template <typename T>
  static T* GetOrAddComponent(platform::Component* com);

  // Destroys (deferred) the first component of the type, if there is one. The
  // transform, which every scene object needs to the end, is never removed:
  // asking for it, or for a base type that it matches first, is refused.
  static void RemoveComponent(platform::SceneObject* go, const platform::TypeInfo& type);
  static void RemoveComponent(platform::Component* com, const platform::TypeInfo& type);
  template <typename T>
  static void RemoveComponent(platform::SceneObject* go) {
    RemoveComponent(go, T::StaticType());
  }
  template <typename T>
  static void RemoveComponent(platform::Component* com) {
    RemoveComponent(com, T::StaticType());
  }

  // A clone of the template (its components and children) under `parent`
  // (nullptr: the top level), placed by the rule: Local takes the template's
  // position, rotation and scale as local values under the parent, World
  // keeps its world placement, and any other value clones as Local and then
  // resets the clone's local placement.
  static platform::SceneObject* Instantiate(const platform::SceneObject* original,
                                            platform::Transform* parent = nullptr,
                                            StayOption stayOption = StayOption::Local);
  // The template at the resource path.
  static platform::SceneObject* Instantiate(std::string_view path, platform::Transform* parent = nullptr,
                                            StayOption stayOption = StayOption::Local);
  // Clones the component's scene object; the clone's counterpart of it.
  template <std::derived_from<platform::Component> T>
  static T* Instantiate(const T* component, platform::Transform* parent = nullptr,
                        StayOption stayOption = StayOption::Local);
  // The template's first T, cloned as above; nullptr (and nothing cloned)
  // when the template has no T.
  template <typename T>
  static T* Instantiate(const platform::SceneObject* original, platform::Transform* parent = nullptr,
                        StayOption stayOption = StayOption::Local);
  template <typename T>
  static T* Instantiate(std::string_view path, platform::Transform* parent = nullptr,
                        StayOption stayOption = StayOption::Local);

  // As Instantiate; without a template, a new empty scene object put under
  // `parent` by the rule. Never nullptr.
  static platform::SceneObject* InstantiateOrCreate(const platform::SceneObject* original,
                                                    platform::Transform* parent = nullptr,
                                                    StayOption stayOption = StayOption::Local);
  static platform::SceneObject* InstantiateOrCreate(std::string_view path, platform::Transform* parent = nullptr,
                                                    StayOption stayOption = StayOption::Local);
  // The clone's T, or a T added to the clone or to the new empty object.
  template <std::derived_from<platform::Component> T>
  static T* InstantiateOrCreate(const T* component, platform::Transform* parent = nullptr,
                                StayOption stayOption = StayOption::Local);
  template <typename T>
  static T* InstantiateOrCreate(const platform::SceneObject* original, platform::Transform* parent = nullptr,
                                StayOption stayOption = StayOption::Local) {
    return GetOrAddComponent<T>(InstantiateOrCreate(original, parent, stayOption));
  }
  template <typename T>
  static T* InstantiateOrCreate(std::string_view path, platform::Transform* parent = nullptr,
                                StayOption stayOption = StayOption::Local) {
    return InstantiateOrCreate<T>(LoadTemplate(path), parent, stayOption);
  }

 private:
  static const platform::SceneObject* LoadTemplate(std::string_view path);
  // The clone's transform is reset for every rule but Local and World.
  static void PlaceClone(platform::Transform* clone, StayOption stayOption);
  static bool KeepsWorld(StayOption stayOption) { return stayOption == StayOption::World; }
  static void LogNotAdded(const std::string& typeName);
};

template <typename T>
T* ObjectUtil::GetOrAddComponent(platform::SceneObject* go) {
  static_assert(std::is_base_of_v<platform::Component, T>, "GetOrAddComponent takes a component type");
  if (detail::Missing(go, "ObjectUtil->GetOrAddComponent", "go")) return nullptr;
  if (T* found = go->GetComponent<T>()) return found;
  // A class without type information of its own would make its base: the
  // result is checked rather than assumed, and such a stand-in is removed.
  platform::Component* made = go->AddComponent(T::StaticType());
  T* added = dynamic_cast<T*>(made);
  if (added == nullptr) {
    if (made != nullptr) platform::Object::Destroy(made);
    LogNotAdded(platform::TypeNameOf<T>().simple);
  }
  return added;
}

template <typename T>
T* ObjectUtil::GetOrAddComponent(platform::Component* com) {
  if (detail::Missing(com, "ObjectUtil->GetOrAddComponent", "com")) return nullptr;
  return GetOrAddComponent<T>(com->GetSceneObject());
}

template <std::derived_from<platform::Component> T>
T* ObjectUtil::Instantiate(const T* component, platform::Transform* parent, StayOption stayOption) {
  if (!platform::IsAlive(component)) return nullptr;
  T* clone = platform::Instantiate(component, parent, KeepsWorld(stayOption));
  if (clone != nullptr) PlaceClone(clone->GetTransform(), stayOption);
  return clone;
}

template <typename T>
T* ObjectUtil::Instantiate(const platform::SceneObject* original, platform::Transform* parent, StayOption stayOption) {
  if (!platform::IsAlive(original)) return nullptr;
  return Instantiate<T>(static_cast<const T*>(original->GetComponent<T>()), parent, stayOption);
}

template <typename T>
T* ObjectUtil::Instantiate(std::string_view path, platform::Transform* parent, StayOption stayOption) {
  return Instantiate<T>(LoadTemplate(path), parent, stayOption);
}

template <std::derived_from<platform::Component> T>
T* ObjectUtil::InstantiateOrCreate(const T* component, platform::Transform* parent, StayOption stayOption) {
  if (platform::IsAlive(component)) return Instantiate<T>(component, parent, stayOption);
  return InstantiateOrCreate<T>(static_cast<const platform::SceneObject*>(nullptr), parent, stayOption);
}

// The component operations of ObjectUtil on a component that is there.
class ComponentExtensions {
 public:
  template <typename T>
  static T* GetOrAddComponent(platform::Component& com) {
    return ObjectUtil::GetOrAddComponent<T>(&com);
  }
  static platform::Component* GetOrAddComponent(platform::Component& com, const platform::TypeInfo& type) {
    return ObjectUtil::GetOrAddComponent(&com, type);
  }
  template <typename T>
  static void RemoveComponent(platform::Component& com) {
    ObjectUtil::RemoveComponent<T>(&com);
  }
  static void RemoveComponent(platform::Component& com, const platform::TypeInfo& type) {
    ObjectUtil::RemoveComponent(&com, type);
  }
};

// The component operations of ObjectUtil on a scene object that is there.
class SceneObjectExtensions {
 public:
  template <typename T>
  static T* GetOrAddComponent(platform::SceneObject& go) {
    return ObjectUtil::GetOrAddComponent<T>(&go);
  }
  static platform::Component* GetOrAddComponent(platform::SceneObject& go, const platform::TypeInfo& type) {
    return ObjectUtil::GetOrAddComponent(&go, type);
  }
  template <typename T>
  static void RemoveComponent(platform::SceneObject& go) {
    ObjectUtil::RemoveComponent<T>(&go);
  }
  static void RemoveComponent(platform::SceneObject& go, const platform::TypeInfo& type) {
    ObjectUtil::RemoveComponent(&go, type);
  }
};

}  // namespace Brenn::Core
