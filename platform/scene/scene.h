// Scene objects and components: the stage model.
//
// A SceneObject has a name, a layer (0-31), its own active flag and a list of
// components whose first entry is always its Transform. Behaviour is the base
// of scripted components: it has an enabled flag and receives the lifecycle
// callbacks, in this order for one component:
//   Awake      synchronously when added to (or cloned or loaded with) an
//              active scene object, else at its first activation
//   OnEnable   right after Awake, and whenever it becomes active and enabled
//   Start      before its first frame tick (frame step 2)
//   Update     frame tick; LateUpdate after routines and tweens
//   OnDisable  when deactivated or disabled, and before OnDestroy
//   OnDestroy  when destroyed (deferred to the end of the frame, or at once)
//   OnApplicationQuit  when the application quits, before everything is destroyed
#pragma once

#include "platform/base/field_transfer.h"
#include "platform/base/math.h"
#include "platform/base/object.h"
#include "platform/base/object_registry.h"
#include "platform/base/type_registry.h"
#include "platform/scene/routine.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Component;
class Transform;
class Collider;

class SceneObject final : public Object {
  LIPSTICK_OBJECT(SceneObject, Object)

 public:
  // Prefer Create(): a scene object made with New<> is a template until it is
  // put into the stage.
  SceneObject();
  ~SceneObject() override;

  // A new, active scene object at the top level of the stage.
  static SceneObject* Create(std::string name = "New Object");
  // The first active scene object of the stage with this name, or nullptr.
  static SceneObject* Find(std::string_view name);
  // Marks the root of the object's hierarchy to survive stage loads.
  static void DontDestroyOnLoad(Object* object);

  Transform* GetTransform() const { return transform_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return inStage_ && activeInHierarchy_; }
  void SetActive(bool active);

  int Layer() const { return layer_; }
  void SetLayer(int layer);

  // False for object templates kept in the resource folder's cache.
  bool InStage() const { return inStage_; }

  template <typename T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
  }
  // Logs an error and returns nullptr for an unknown or abstract type.
  Component* AddComponent(const TypeInfo& type);

  template <typename T>
  T* GetComponent() const {
    for (Component* c : components_)
      if (auto* typed = Cast<T>(c)) return typed;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* typed = Cast<T>(c)) out.push_back(typed);
    return out;
  }
  Component* GetComponent(const TypeInfo& type) const;
  // Depth first, this object first; inactive objects are skipped unless asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object, then its parents.
  template <typename T>
  T* GetComponentInParent() const;

  const std::vector<Component*>& Components() const { return components_; }

  void Transfer(FieldTransfer& t);

 protected:
  void OnEngineDestroy() override;

 private:
  friend class Component;
  friend class Transform;
  friend class Scene;
  friend class StageLoader;

  template <typename T>
  static T* Cast(Component* c) {
    if (c == nullptr || IsDestroyedComponent(c)) return nullptr;
    return dynamic_cast<T*>(c);
  }
  static bool IsDestroyedComponent(const Component* c);
  void RemoveComponent(Component* component);
  // Recomputes activeInHierarchy for this subtree, delivering enable and
  // disable callbacks where it changes.
  void RefreshActive(bool parentActive);

  static constexpr size_t kNotARoot = static_cast<size_t>(-1);
  Transform* transform_ = nullptr;
  size_t rootIndex_ = kNotARoot;  // place among the stage's top-level objects
  std::vector<Component*> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool inStage_ = false;
};

class Component : public Object {
  LIPSTICK_OBJECT(Component, Object)

 public:
  SceneObject* GetSceneObject() const { return sceneObject_; }
  Transform* GetTransform() const;

  template <typename T>
  T* GetComponent() const {
    return sceneObject_ ? sceneObject_->GetComponent<T>() : nullptr;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return sceneObject_ ? sceneObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
  }
  template <typename T>
  T* GetComponentInParent() const {
    return sceneObject_ ? sceneObject_->GetComponentInParent<T>() : nullptr;
  }

  // Serialised fields (stage files, templates, clones).
  virtual void Transfer(FieldTransfer&) {}

 protected:
  void OnEngineDestroy() override;
  // Lifecycle entry points used by the scene; Behaviour turns them into the
  // callbacks. Plain components only need to know they are in the stage.
  virtual void EngineAwake() {}
  virtual void EngineActiveChanged() {}
  virtual void EngineDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class StageLoader;
  SceneObject* sceneObject_ = nullptr;
};

// Scripted component with an enabled flag, lifecycle callbacks, stepped
// routines and invocations by name.
class Behaviour : public Component {
  LIPSTICK_OBJECT(Behaviour, Component)

 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Starts a routine: its first step runs at once. Returns an empty handle
  // (and logs) when the scene object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  RoutineHandle StartRoutine(std::shared_ptr<IRoutine> routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Calls the operation registered under `name` after `delay` seconds of
  // scaled time; the repeating form then calls it every `rate` seconds.
  void Invoke(const std::string& name, float delay);
  void InvokeRepeating(const std::string& name, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

  void Transfer(FieldTransfer& t) override;

  // Lifecycle callbacks, all optional.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}

  bool HasStarted() const { return started_; }

 protected:
  void EngineAwake() override;
  void EngineActiveChanged() override;
  void EngineDestroy() override;

 private:
  friend class Scene;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableDelivered_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  size_t sceneIndex_ = 0;  // place among the scene's behaviours while woken
  size_t tickIndex_ = 0;   // and among those with frame callbacks
  unsigned frameCallbacks_ = 0;
};

// Where a component is, for messages: "Level1: ToolControl on 'Tool_Ruby'"
// (without the stage when none is loaded or the object is not in it).
std::string Describe(const Component& component);

// Logs that a component lacks something it needs, naming the stage, the
// object and the field; for components that carry on without it.
void LogMissing(const Component& component, std::string_view field, std::string_view problem);

// The frame callbacks a behaviour class defines (TypeInfo::traits): the
// scene's walks call only those, and skip behaviours that define none (most
// of the engine's, such as renderers).
enum FrameCallbacks : unsigned {
  kDefinesUpdate = 1u << 0,
  kDefinesLateUpdate = 1u << 1,
  kDefinesFixedUpdate = 1u << 2,
};

namespace detail {

// Whether T, or a class between it and Behaviour, declares the callback. A
// declaration this code cannot reach (a private one) counts as one.
template <typename T>
constexpr unsigned DefinedFrameCallbacks() {
  unsigned defined = 0;
  if constexpr (requires { &T::Update; }) {
    if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) defined |= kDefinesUpdate;
  } else {
    defined |= kDefinesUpdate;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) defined |= kDefinesLateUpdate;
  } else {
    defined |= kDefinesLateUpdate;
  }
  if constexpr (requires { &T::FixedUpdate; }) {
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) defined |= kDefinesFixedUpdate;
  } else {
    defined |= kDefinesFixedUpdate;
  }
  return defined;
}

template <typename T>
struct TypeTraitsOf<T, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> {
  static constexpr unsigned kValue = DefinedFrameCallbacks<T>();
};

}  // namespace detail

}  // namespace platform

// Transform completes the scene model; the SceneObject templates that walk
// the hierarchy are defined after it.
#include "platform/scene/transform.h"
