/*
 * Finds or adds components by runtime type, re-parents objects, and clones templates under a
 * parent. The overloads that take a component or a path resolve it to a scene object and hand over
 * to the matching object overload, which does the work. Both ways of cloning make the object first
 * and then pass it through SetParent, so one switch there decides the placement for all of them.
 * Nothing is remembered between calls.
 */
#include "libs/services/legacy/load_tool.h"

#include "platform/base/log.h"

using platform::Component;
using platform::SceneObject;
using platform::Transform;
using platform::TypeInfo;

namespace {

void ReportNotAdded(const TypeInfo& type) {
  platform::Log::Error("FerraLoad->GetOrAddComponent: component [{}] can NOT be added.", type.simpleName);
}

// Depth first, `object` first; inactive objects only when asked.
Component* FindInChildren(const TypeInfo& type, const SceneObject& object, bool includeInactive) {
  // Ends the whole branch, not just this object: whatever hangs below an inactive object is
  // inactive in the hierarchy too. An object outside a stage, such as a loaded template, is
  // searched whatever its active state.
  if (!includeInactive && object.InStage() && !object.ActiveInHierarchy()) return nullptr;
  if (Component* own = object.GetComponent(type)) return own;
  for (const Transform* child : object.GetTransform()->Children())
    if (Component* found = FindInChildren(type, *child->GetSceneObject(), includeInactive)) return found;
  return nullptr;
}

}  // namespace

Component* LoadTool::GetOrAddComponent(const TypeInfo& type, SceneObject* go) {
  if (!platform::IsAlive(go)) return nullptr;
  if (Component* found = go->GetComponent(type)) return found;
  Component* added = go->AddComponent(type);
  if (added == nullptr) ReportNotAdded(type);
  return added;
}

Component* LoadTool::GetOrAddComponent(const TypeInfo& type, Component* component) {
  return platform::IsAlive(component) ? GetOrAddComponent(type, component->GetSceneObject()) : nullptr;
}

Component* LoadTool::GetOrAddComponentInChildren(const TypeInfo& type, SceneObject* go, bool includeInactive) {
  if (!platform::IsAlive(go)) return nullptr;
  // With includeInactive false, a component that sits only on an inactive child is not found, so
  // the object itself then gets one of its own.
  if (Component* found = FindInChildren(type, *go, includeInactive)) return found;
  Component* added = go->AddComponent(type);
  if (added == nullptr) ReportNotAdded(type);
  return added;
}

Component* LoadTool::GetOrAddComponentInChildren(const TypeInfo& type, Component* component, bool includeInactive) {
  return platform::IsAlive(component) ? GetOrAddComponentInChildren(type, component->GetSceneObject(), includeInactive)
                                      : nullptr;
}

void LoadTool::SetParent(SceneObject* go, Transform* parent, TransStayOption stayOption) {
  if (!platform::IsAlive(go)) return;
  Transform* transform = go->GetTransform();
  // A destroyed parent is turned into a plain null here, so the switch below only meets a live
  // parent or the top level.
  if (parent != nullptr && !platform::IsAlive(parent)) parent = nullptr;
  // Example with an unrotated, unscaled parent at x = 3 and a top-level object at x = 5: World
  // leaves it at 5 (local 2), Local moves it to 8 (local 5), and the default case puts it at 3
  // (local 0).
  switch (stayOption) {
    case TransStayOption::World: transform->SetParent(parent, true); return;
    case TransStayOption::Local: transform->SetParent(parent, false); return;
    default:
      transform->SetParent(parent, false);
      transform->SetLocalPosition(platform::Vector3::Zero());
      transform->SetLocalRotation(platform::Quaternion::Identity());
      transform->SetLocalScale(platform::Vector3::One());
      return;
  }
}

void LoadTool::SetParent(Component* component, Transform* parent, TransStayOption stayOption) {
  if (platform::IsAlive(component)) SetParent(component->GetSceneObject(), parent, stayOption);
}

SceneObject* LoadTool::LoadTemplate(const std::string& path) {
  return platform::Resources::Current().Load<SceneObject>(path);
}

SceneObject* LoadTool::Instantiate(const SceneObject* original, Transform* parent, TransStayOption stayOption) {
  if (!platform::IsAlive(original)) return nullptr;
  SceneObject* clone = platform::Instantiate(original);
  SetParent(clone, parent, stayOption);
  return clone;
}

SceneObject* LoadTool::Instantiate(const std::string& path, Transform* parent, TransStayOption stayOption) {
  if (path.empty()) return nullptr;
  // A failed load needs no test here: the overload called returns nullptr for it.
  return Instantiate(LoadTemplate(path), parent, stayOption);
}

SceneObject* LoadTool::InstantiateOrCreate(const SceneObject* original, Transform* parent, TransStayOption stayOption) {
  // A new object takes the same route through SetParent as a clone, so callers get the same
  // placement either way.
  SceneObject* made = platform::IsAlive(original) ? platform::Instantiate(original) : SceneObject::Create();
  SetParent(made, parent, stayOption);
  return made;
}

SceneObject* LoadTool::InstantiateOrCreate(const std::string& path, Transform* parent, TransStayOption stayOption) {
  return InstantiateOrCreate(LoadTemplate(path), parent, stayOption);
}

void LoadTool::ReportMissingAsset(const TypeInfo& type) {
  platform::Log::Error("path is error or can not find \"{}\" target", type.fullName);
}
