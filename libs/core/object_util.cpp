/*
 * Finds, adds and removes components, and makes scene objects from templates or from nothing. The
 * overloads that take a component check it and pass its scene object on, and those that take a
 * path load the template and then follow the same route as a given original. Clones get their
 * parent from the engine's Instantiate first and are placed by PlaceClone after it.
 */
#include "libs/core/object_util.h"

#include "platform/base/log.h"

namespace Brenn::Core {

using platform::Component;
using platform::SceneObject;
using platform::Transform;
using platform::TypeInfo;

void ObjectUtil::LogNotAdded(const std::string& typeName) {
  platform::Log::Error("SceneObjectUtil->GetOrAddComponent: component [{}] can NOT be added.", typeName);
}

Component* ObjectUtil::GetOrAddComponent(SceneObject* go, const TypeInfo& type) {
  if (detail::Missing(go, "ObjectUtil->GetOrAddComponent", "go")) return nullptr;
  // An existing component wins, so repeated calls do not add a second one.
  if (Component* found = go->GetComponent(type)) return found;
  Component* added = go->AddComponent(type);
  if (added == nullptr) LogNotAdded(type.simpleName);
  return added;
}

Component* ObjectUtil::GetOrAddComponent(Component* com, const TypeInfo& type) {
  if (detail::Missing(com, "ObjectUtil->GetOrAddComponent", "com")) return nullptr;
  return GetOrAddComponent(com->GetSceneObject(), type);
}

void ObjectUtil::RemoveComponent(SceneObject* go, const TypeInfo& type) {
  if (detail::Missing(go, "ObjectUtil->RemoveComponent", "go")) return;
  Component* found = go->GetComponent(type);
  if (found == nullptr) return;
  // The found component is compared, not the requested type, so the Transform is refused whatever
  // type it was asked for by.
  if (found == go->GetTransform()) {
    platform::Log::Error("ObjectUtil->RemoveComponent: can NOT remove [{}] of [{}], because that is its Transform",
                         type.simpleName, go->Name());
    return;
  }
  platform::Object::Destroy(found);
}

void ObjectUtil::RemoveComponent(Component* com, const TypeInfo& type) {
  if (detail::Missing(com, "ObjectUtil->RemoveComponent", "com")) return;
  RemoveComponent(com->GetSceneObject(), type);
}

const SceneObject* ObjectUtil::LoadTemplate(std::string_view path) {
  return platform::Resources::Current().Load<SceneObject>(path);
}

void ObjectUtil::PlaceClone(Transform* clone, StayOption stayOption) {
  // Local and World keep the placement that the engine's Instantiate gave the clone; with other
  // options its transform is reset.
  if (stayOption != StayOption::Local && stayOption != StayOption::World) TransformUtil::Reset(clone);
}

SceneObject* ObjectUtil::Instantiate(const SceneObject* original, Transform* parent, StayOption stayOption) {
  // Nothing is logged here, unlike in the component calls; a template that did not load ends here
  // too.
  if (!platform::IsAlive(original)) return nullptr;
  SceneObject* clone = platform::Instantiate(original, parent, KeepsWorld(stayOption));
  if (clone != nullptr) PlaceClone(clone->GetTransform(), stayOption);
  return clone;
}

SceneObject* ObjectUtil::Instantiate(std::string_view path, Transform* parent, StayOption stayOption) {
  return Instantiate(LoadTemplate(path), parent, stayOption);
}

SceneObject* ObjectUtil::InstantiateOrCreate(const SceneObject* original, Transform* parent, StayOption stayOption) {
  if (platform::IsAlive(original)) {
    if (SceneObject* clone = Instantiate(original, parent, stayOption)) return clone;
  }
  // Reached without a live original or when cloning gave nothing; the new object gets the same
  // parent and stay option as a clone would.
  SceneObject* made = SceneObject::Create();
  TransformUtil::SetParent(made->GetTransform(), parent, stayOption);
  return made;
}

SceneObject* ObjectUtil::InstantiateOrCreate(std::string_view path, Transform* parent, StayOption stayOption) {
  return InstantiateOrCreate(LoadTemplate(path), parent, stayOption);
}

}  // namespace Brenn::Core
