// Older helpers for components, parents and clones of object templates:
// get or add a component, re-parent under a placement rule, and clone a
// template (given itself or by resource-folder path) under a parent.
// Missing objects are tested for liveness (empty or destroyed).
//
// Placement rule of these helpers (its values differ from the core
// library's StayOption):
//   Non (0)   keep the local values, then reset them to position 0,
//             rotation identity, scale 1 (every value but 1 and 2 acts so)
//   Local (1) keep the local values: the world placement follows the parent
//   World (2) keep the world position, rotation and scale
#pragma once

#include "platform/scene/clone.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"

#include <cstdint>
#include <string>

class LoadTool {
 public:
  enum class TransStayOption : std::int32_t { Non = 0, Local = 1, World = 2 };

  // The first T on the object, else a newly added one.
  template <class T>
  static T* GetOrAddComponent(platform::SceneObject* go) {
    if (!platform::IsAlive(go)) return nullptr;
    if (T* found = go->GetComponent<T>()) return found;
    return go->AddComponent<T>();
  }
  template <class T>
  static T* GetOrAddComponent(platform::Component* component) {
    return platform::IsAlive(component) ? GetOrAddComponent<T>(component->GetSceneObject()) : nullptr;
  }
  // The same for a runtime type; logs an error when it cannot be added.
  static platform::Component* GetOrAddComponent(const platform::TypeInfo& type, platform::SceneObject* go);
  static platform::Component* GetOrAddComponent(const platform::TypeInfo& type, platform::Component* component);

  // The first T on the object or its descendants (depth first, the object
  // first; inactive ones only with includeInactive), else a T added to the
  // object itself.
  template <class T>
  static T* GetOrAddComponentInChildren(platform::SceneObject* go, bool includeInactive = false) {
    if (!platform::IsAlive(go)) return nullptr;
    if (T* found = go->GetComponentInChildren<T>(includeInactive)) return found;
    return go->AddComponent<T>();
  }
  template <class T>
  static T* GetOrAddComponentInChildren(platform::Component* component, bool includeInactive = false) {
    return platform::IsAlive(component) ? GetOrAddComponentInChildren<T>(component->GetSceneObject(), includeInactive)
                                        : nullptr;
  }
  static platform::Component* GetOrAddComponentInChildren(const platform::TypeInfo& type, platform::SceneObject* go,
                                                          bool includeInactive = false);
  static platform::Component* GetOrAddComponentInChildren(const platform::TypeInfo& type,
                                                          platform::Component* component, bool includeInactive = false);

  // Destroys the first T (deferred); nothing when there is none.
  template <class T>
  static void RemoveComponent(platform::SceneObject* obj) {
    if (!platform::IsAlive(obj)) return;
    if (T* found = obj->GetComponent<T>()) platform::Object::Destroy(found);
  }
  template <class T>
  static void RemoveComponent(platform::Component* com) {
    if (platform::IsAlive(com)) RemoveComponent<T>(com->GetSceneObject());
  }

  // Nothing when the object is missing; a missing parent is the top level.
  static void SetParent(platform::SceneObject* go, platform::Transform* parent = nullptr,
                        TransStayOption stayOption = TransStayOption::Non);
  static void SetParent(platform::Component* component, platform::Transform* parent = nullptr,
                        TransStayOption stayOption = TransStayOption::Non);

  // A clone of the template, made at the top level with the template's own
  // placement and then re-parented; nullptr for a missing template or an
  // empty path (which does not touch the resource folder).
  static platform::SceneObject* Instantiate(const platform::SceneObject* original,
                                            platform::Transform* parent = nullptr,
                                            TransStayOption stayOption = TransStayOption::Non);
  static platform::SceneObject* Instantiate(const std::string& path, platform::Transform* parent = nullptr,
                                            TransStayOption stayOption = TransStayOption::Non);
  // The clone's first T.
  template <class T>
  static T* Instantiate(const platform::SceneObject* original, platform::Transform* parent = nullptr,
                        TransStayOption stayOption = TransStayOption::Non) {
    return FirstOf<T>(Instantiate(original, parent, stayOption));
  }
  template <class T>
  static T* Instantiate(const std::string& path, platform::Transform* parent = nullptr,
                        TransStayOption stayOption = TransStayOption::Non) {
    return FirstOf<T>(Instantiate(path, parent, stayOption));
  }

  // As Instantiate, but a missing template gives a new, empty, active
  // object (re-parented alike): never nullptr. The path forms load without
  // testing the path.
  static platform::SceneObject* InstantiateOrCreate(const platform::SceneObject* original,
                                                    platform::Transform* parent = nullptr,
                                                    TransStayOption stayOption = TransStayOption::Non);
  static platform::SceneObject* InstantiateOrCreate(const std::string& path, platform::Transform* parent = nullptr,
                                                    TransStayOption stayOption = TransStayOption::Non);
  // Then get-or-add on that object.
  template <class T, class Source>
  static T* InstantiateOrCreate(const Source& source, platform::Transform* parent = nullptr,
                                TransStayOption stayOption = TransStayOption::Non) {
    return GetOrAddComponent<T>(InstantiateOrCreate(source, parent, stayOption));
  }
  template <class Source>
  static platform::Component* InstantiateOrCreate(const platform::TypeInfo& type, const Source& source,
                                                  platform::Transform* parent = nullptr,
                                                  TransStayOption stayOption = TransStayOption::Non) {
    return GetOrAddComponent(type, InstantiateOrCreate(source, parent, stayOption));
  }
  template <class T, class Source>
  static T* InstantiateOrCreateInChildren(const Source& source, platform::Transform* parent = nullptr,
                                          TransStayOption stayOption = TransStayOption::Non,
                                          bool includeInactive = false) {
    return GetOrAddComponentInChildren<T>(InstantiateOrCreate(source, parent, stayOption), includeInactive);
  }
  template <class Source>
  static platform::Component* InstantiateOrCreateInChildren(const platform::TypeInfo& type, const Source& source,
                                                            platform::Transform* parent = nullptr,
                                                            TransStayOption stayOption = TransStayOption::Non,
                                                            bool includeInactive = false) {
    return GetOrAddComponentInChildren(type, InstantiateOrCreate(source, parent, stayOption), includeInactive);
  }

  // A copy of the asset of type T at `path`, or nullptr with an error.
  template <class T>
  static T* InstantiateOrCreateAssets(const std::string& path) {
    if (T* asset = platform::Resources::Current().Load<T>(path)) return platform::InstantiateAsset(asset);
    ReportMissingAsset(T::StaticType());
    return nullptr;
  }

 private:
  template <class T>
  static T* FirstOf(platform::SceneObject* clone) {
    return clone != nullptr ? clone->GetComponent<T>() : nullptr;
  }
  static platform::SceneObject* LoadTemplate(const std::string& path);
  static void ReportMissingAsset(const platform::TypeInfo& type);
};
