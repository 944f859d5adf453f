/*
 * Keeps the scene object tree and the lifecycle of its components in step. A changed active flag
 * travels down through RefreshActive to each component's engine hook, where Behaviour turns it
 * into guarded Awake, OnEnable and OnDisable calls and queues Start with the scene. Routines and
 * timed calls go to the engine's scheduler under the behaviour that asked for them, and
 * destruction stops them again. Flags are set before the callback they belong to, so a callback
 * that re-enters this code does not trigger itself twice.
 */
#include "platform/scene/scene.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_runtime.h"
#include "platform/scene/stages.h"

#include <algorithm>

namespace platform {

LIPSTICK_REGISTER(SceneObject, "SceneObject");
LIPSTICK_REGISTER(Component, "Component");
LIPSTICK_REGISTER(Behaviour, "Behaviour");

// --- SceneObject -------------------------------------------------------------

SceneObject::SceneObject() {
  SetName("New Object");
  transform_ = New<Transform>();
  // Linked by hand because AddComponent refuses transforms; this is what makes the transform the
  // first entry of the list.
  transform_->sceneObject_ = this;
  components_.push_back(transform_);
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name) {
  auto* object = New<SceneObject>();
  object->SetName(std::move(name));
  // The stage flag and the root entry come before RefreshActive, which would otherwise compute the
  // object as inactive.
  object->inStage_ = true;
  Scene::Current().AddRoot(object);
  object->RefreshActive(true);
  return object;
}

namespace {
SceneObject* FindIn(SceneObject* object, std::string_view name) {
  if (!object->ActiveInHierarchy()) return nullptr;
  if (object->Name() == name) return object;
  for (Transform* child : object->GetTransform()->Children())
    if (auto* found = FindIn(child->GetSceneObject(), name)) return found;
  return nullptr;
}
}  // namespace

SceneObject* SceneObject::Find(std::string_view name) {
  for (SceneObject* root : Scene::Current().Roots())
    if (auto* found = FindIn(root, name)) return found;
  return nullptr;
}

void SceneObject::DontDestroyOnLoad(Object* object) {
  if (!IsAlive(object)) return;
  SceneObject* sceneObject = dynamic_cast<SceneObject*>(object);
  if (auto* component = dynamic_cast<Component*>(object)) sceneObject = component->GetSceneObject();
  if (sceneObject == nullptr) {
    object->SetSurvivesStageLoads(true);
    return;
  }
  sceneObject->GetTransform()->Root()->GetSceneObject()->SetSurvivesStageLoads(true);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A template only stores the flag; no callbacks run until it is in the stage.
  if (!inStage_) return;
  const Transform* parent = transform_->Parent();
  RefreshActive(parent == nullptr || parent->GetSceneObject()->activeInHierarchy_);
}

void SceneObject::RefreshActive(bool parentActive) {
  const bool active = parentActive && activeSelf_ && inStage_;
  // Children depend on this object only through this value, so if it is unchanged the whole
  // subtree is too. Switching on an object under an inactive parent ends here.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  // Callbacks may add or remove components and children, so both loops walk copies and skip what
  // has been destroyed along the way.
  const auto components = components_;
  for (Component* component : components)
    if (!component->IsDestroyed()) component->EngineActiveChanged();
  const auto children = transform_->Children();
  // Reads the member again instead of the local `active`. If an OnEnable above switched this
  // object off, the children get false and stay inactive.
  for (Transform* child : children)
    if (!child->IsDestroyed()) child->GetSceneObject()->RefreshActive(activeInHierarchy_);
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("SceneObject->SetLayer: layer [{}] of '{}' is outside 0-31", layer, Name());
    return;
  }
  layer_ = layer;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  if (IsDestroyed()) {
    Log::Error("SceneObject->AddComponent: '{}' has been destroyed", Name());
    return nullptr;
  }
  // Refuses types that are not components, types without a factory, and transforms, since the
  // constructor has already made the only one.
  if (!type.IsA(Component::StaticType()) || !type.factory || type.IsA(Transform::StaticType())) {
    Log::Error("SceneObject->AddComponent: [{}] cannot be added to '{}'", type.fullName, Name());
    return nullptr;
  }
  auto made = type.factory();
  auto* component = static_cast<Component*>(made.get());
  ObjectRegistry::Instance().Adopt(std::move(made));
  component->SetName(Name());
  // Owner and list entry must be in place before EngineAwake, because Awake runs inside this call
  // and may look for its object and sibling components. On an inactive object Awake waits for the
  // first activation.
  component->sceneObject_ = this;
  components_.push_back(component);
  if (ActiveInHierarchy()) component->EngineAwake();
  return component;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
  for (Component* c : components_)
    if (!c->IsDestroyed() && c->Type().IsA(type)) return c;
  return nullptr;
}

bool SceneObject::IsDestroyedComponent(const Component* c) { return c->IsDestroyed(); }

void SceneObject::RemoveComponent(Component* component) { std::erase(components_, component); }

void SceneObject::OnEngineDestroy() {
  auto& registry = ObjectRegistry::Instance();
  // Components first (the transform last), then the children.
  const auto components = components_;
  // Walks a copy, since each destroyed component takes itself out of components_.
  for (Component* component : components)
    if (component != transform_) registry.DestroyImmediate(component);
  const auto children = transform_->Children();
  for (Transform* child : children) registry.DestroyImmediate(child->GetSceneObject());
  transform_->Detach();
  // During shutdown the engine may already be gone, and with it the scene to be removed from.
  if (inStage_ && Engine::Exists()) Scene::Current().RemoveRoot(this);
  // The steps above still need the transform for its children and for Detach, so it goes after
  // them.
  registry.DestroyImmediate(transform_);
  activeInHierarchy_ = false;
}

void SceneObject::Transfer(FieldTransfer& t) {
  std::string name = Name();
  t.Field("name", name);
  if (t.Reading()) SetName(name);
  t.Field("layer", layer_, 0, 31);
  // Only sets the flag, without RefreshActive, so reading fields does not itself run callbacks.
  t.Field("active", activeSelf_);
}

// --- Component -----------------------------------------------------------------

Transform* Component::GetTransform() const { return sceneObject_ ? sceneObject_->GetTransform() : nullptr; }

void Component::OnEngineDestroy() {
  // The hook runs while the component is still in its object's list; the owner pointer stays set
  // even afterwards.
  EngineDestroy();
  if (sceneObject_ != nullptr) sceneObject_->RemoveComponent(this);
}

// --- Behaviour -----------------------------------------------------------------

bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && GetSceneObject() != nullptr && GetSceneObject()->ActiveInHierarchy();
}

void Behaviour::EngineAwake() {
  if (awoken_) return;
  // Set before Awake so that an Awake which toggles its own object cannot start a second one. If
  // it switches the object off, the last line finds it inactive and OnEnable is not called.
  awoken_ = true;
  Scene::Current().Register(this);
  RunGuarded(*this, "Awake", [this] { Awake(); });
  EngineActiveChanged();
}

void Behaviour::EngineActiveChanged() {
  if (IsDestroyed()) return;
  if (!awoken_) {
    // Only the object's state is tested, so a disabled behaviour still gets Awake on first
    // activation, but no OnEnable.
    if (GetSceneObject()->ActiveInHierarchy()) EngineAwake();
    return;
  }
  if (IsActiveAndEnabled()) {
    // The flag records that OnEnable has been delivered without a matching OnDisable, which keeps
    // the two strictly alternating however often this is called.
    if (enableDelivered_) return;
    enableDelivered_ = true;
    RunGuarded(*this, "OnEnable", [this] { OnEnable(); });
    // Start is queued at most once in a behaviour's life, and not if OnEnable has just destroyed
    // it.
    if (!started_ && !startQueued_ && !IsDestroyed()) {
      startQueued_ = true;
      Scene::Current().QueueStart(this);
    }
    return;
  }
  // Routines end when the object goes inactive, not when the behaviour alone is disabled. This
  // stands before the next check because a disabled behaviour may still have routines running.
  if (!GetSceneObject()->ActiveInHierarchy()) StopAllRoutines();
  if (!enableDelivered_) return;
  enableDelivered_ = false;
  RunGuarded(*this, "OnDisable", [this] { OnDisable(); });
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (awoken_) EngineActiveChanged();
}

void Behaviour::EngineDestroy() {
  // OnDisable runs only if an OnEnable is outstanding, and OnDestroy only if Awake ran, so a
  // behaviour that was never activated is destroyed silently.
  if (enableDelivered_) {
    enableDelivered_ = false;
    RunGuarded(*this, "OnDisable", [this] { OnDisable(); });
  }
  if (awoken_) RunGuarded(*this, "OnDestroy", [this] { OnDestroy(); });
  if (!Engine::Exists()) return;
  auto& scheduler = Engine::Current().GetScheduler();
  // Comes after the callbacks, so a timed call made in OnDisable or OnDestroy is cancelled as
  // well.
  scheduler.StopAll(*this);
  scheduler.CancelInvoke(*this, nullptr);
  if (awoken_) Scene::Current().Unregister(this);
}

void Behaviour::Transfer(FieldTransfer& t) { t.Field("enabled", enabled_); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return StartRoutine(std::make_shared<Routine>(std::move(routine)));
}

RoutineHandle Behaviour::StartRoutine(std::shared_ptr<IRoutine> routine) {
  if (routine == nullptr) {
    Log::Error("{}->StartRoutine: the routine is empty", Type().simpleName);
    return {};
  }
  // The enabled flag is not asked for: a disabled behaviour on an active object may start
  // routines.
  if (IsDestroyed() || GetSceneObject() == nullptr || !GetSceneObject()->ActiveInHierarchy()) {
    Log::Error("{}->StartRoutine: cannot start a routine because the scene object '{}' is inactive", Type().simpleName,
               Name());
    return {};
  }
  return Engine::Current().GetScheduler().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { Engine::Current().GetScheduler().Stop(*this, handle); }
void Behaviour::StopAllRoutines() { Engine::Current().GetScheduler().StopAll(*this); }

void Behaviour::Invoke(const std::string& name, float delay) {
  if (Type().FindOperation(name) == nullptr) {
    Log::Error("{}->Invoke: no operation named '{}'", Type().simpleName, name);
    return;
  }
  // The rate of -1 marks a single call; InvokeRepeating lets only rates above 0 through, so the
  // two cannot be confused.
  Engine::Current().GetScheduler().Invoke(*this, name, delay, -1);
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float rate) {
  // Written as a negated comparison so that NaN is refused along with zero and negative rates.
  if (!(rate > 0)) {
    Log::Error("{}->InvokeRepeating: the rate of '{}' must be greater than 0", Type().simpleName, name);
    return;
  }
  if (Type().FindOperation(name) == nullptr) {
    Log::Error("{}->InvokeRepeating: no operation named '{}'", Type().simpleName, name);
    return;
  }
  Engine::Current().GetScheduler().Invoke(*this, name, delay, rate);
}

// A null name means every operation of this behaviour; the overloads that take a name pass its
// address.
void Behaviour::CancelInvoke() { Engine::Current().GetScheduler().CancelInvoke(*this, nullptr); }
void Behaviour::CancelInvoke(const std::string& name) { Engine::Current().GetScheduler().CancelInvoke(*this, &name); }
bool Behaviour::IsInvoking(const std::string& name) const {
  return Engine::Current().GetScheduler().IsInvoking(*this, &name);
}
bool Behaviour::IsInvoking() const { return Engine::Current().GetScheduler().IsInvoking(*this, nullptr); }

// --- messages ------------------------------------------------------------------

std::string Describe(const Component& component) {
  const SceneObject* owner = component.GetSceneObject();
  const std::string where =
      fmt::format("{} on '{}'", component.Type().simpleName, owner != nullptr ? owner->Name() : component.Name());
  const bool inStage = owner != nullptr && owner->InStage() && Engine::Exists();
  // One arm is a temporary, so the whole expression yields a new string, which the reference keeps
  // alive until the function returns.
  const std::string& stage = inStage ? Stages::Current().ActiveName() : std::string();
  return stage.empty() ? where : stage + ": " + where;
}

void LogMissing(const Component& component, std::string_view field, std::string_view problem) {
  Log::Error("{}: {}: {}", Describe(component), field, problem);
}

}  // namespace platform
