// MonoSingleton: a component with one process-wide instance. It is made by
// its provider on the first read of Instance(), or placed in a stage by the
// designer; the first component of the type to wake becomes the instance and
// later ones are removed as duplicates. By default the instance's scene
// object survives stage loads.
//
// When each step runs, and the order of the handlers:
//   - made by the provider (first read of Instance()): IsCreatedByProvider
//     becomes true; the provider adds or clones the component, whose wake step
//     runs inside that call (it becomes the instance, its scene object is
//     marked to survive, OnSingletonAwake); then the container binding and
//     OnSingletonCreated. So OnSingletonAwake comes first.
//   - placed in a stage (wakes before any read): binding, OnSingletonCreated,
//     OnSingletonAwake.
//   - another component of the type wakes while the instance lives: the
//     warning "<Type>->DestroyDuplicate: destroy self [<object>] because
//     instance [<object>] ALREADY exists.", and its removal (deferred); no
//     handler runs, and its destroy step does nothing.
//   - the instance is destroyed (with its stage when IsGlobal() is false, or
//     explicitly): OnSingletonDestroy, while the instance is still registered
//     (the container and SingletonUtil::Get find it), then unbinding;
//     Instance() then gives nothing and creates nothing until another
//     component of the type wakes.
//   - the application quits: IsOnDestroying() becomes true, so nothing is
//     created during shutdown.
// A provider that makes nothing logs (SingletonUtil) and leaves the family
// ready to adopt a component placed later, with its binding and handlers.
//
// Derived classes keep the wake and destroy steps (Awake and OnDestroy are
// final) and hook into them through the handler interfaces. The statics start
// afresh with each engine.
#pragma once

#include "libs/core/reset_with_engine.h"
#include "libs/core/singleton/singleton_util.h"

#include "platform/base/log.h"
#include "platform/base/type_name.h"
#include "platform/scene/scene.h"

namespace Brenn::Core::Singleton {

template <typename TSingleton, typename TProvider>
class MonoSingleton : public platform::Behaviour {
 public:
  static TSingleton* Instance();

  // True from the destruction of the instance or the start of the quit until
  // a component of the type wakes again; while true, Instance() gives nothing.
  static bool IsOnDestroying() { return isOnDestroying; }
  // True from the moment Instance() asks the provider until the instance is
  // destroyed (or the provider has made nothing).
  static bool IsCreatedByProvider() { return isCreatedByProvider; }

  // The wake step.
  void Awake() final;
  // The destroy step.
  void OnDestroy() final;
  // The quit step; an override must call this one.
  void OnApplicationQuit() override { isOnDestroying = true; }

 protected:
  MonoSingleton() = default;

  // Whether the instance's scene object survives stage loads.
  virtual bool IsGlobal() const { return true; }
  // Whether a duplicate goes with its whole scene object or alone.
  virtual bool DestroySceneObjectIfDuplicate() const { return true; }

 private:
  void DestroyDuplicate();
  static void ResetStatics() {
    isOnDestroying = false;
    isCreatedByProvider = false;
    instance = nullptr;
  }

  static inline bool isOnDestroying = false;
  static inline bool isCreatedByProvider = false;
  static inline platform::Ref<TSingleton> instance;
};

template <typename TSingleton, typename TProvider>
TSingleton* MonoSingleton<TSingleton, TProvider>::Instance() {
  static_assert(std::is_base_of_v<MonoSingleton, TSingleton>, "TSingleton derives from this base");
  detail::ResetWithEachEngine<&ResetStatics>();
  if (isOnDestroying) return nullptr;
  if (!instance.Alive()) {
    isCreatedByProvider = true;
    instance = SingletonUtil::Create<TSingleton, TProvider>();
    // Nothing was made: a component placed later must be adopted as a
    // stage-placed one, with its binding and OnSingletonCreated.
    if (!instance.Alive()) isCreatedByProvider = false;
  }
  return instance.Get();
}

template <typename TSingleton, typename TProvider>
void MonoSingleton<TSingleton, TProvider>::Awake() {
  detail::ResetWithEachEngine<&ResetStatics>();
  auto* self = dynamic_cast<TSingleton*>(this);
  if (self == nullptr) {
    platform::Log::Error("{}->Awake: a component singleton base must be given its own class",
                         platform::RuntimeTypeNameOf(*this).simple);
    return;
  }
  if (!instance.Alive()) instance = SingletonUtil::Get<TSingleton>();
  if (!instance.Alive()) {
    instance = self;
    if (!isCreatedByProvider) {
      SingletonUtil::Bind(self);
      SingletonUtil::CallOnCreateIfPossible(self);
    }
  } else if (instance.Get() != self) {
    DestroyDuplicate();
    return;
  }
  isOnDestroying = false;
  if (IsGlobal()) platform::SceneObject::DontDestroyOnLoad(this);
  SingletonUtil::CallOnAwakeIfPossible(instance.Get());
}

template <typename TSingleton, typename TProvider>
void MonoSingleton<TSingleton, TProvider>::DestroyDuplicate() {
  const platform::SceneObject* kept = instance->GetSceneObject();
  platform::Log::Warning("{}->DestroyDuplicate: destroy self [{}] because instance [{}] ALREADY exists.",
                         platform::RuntimeTypeNameOf(*this).simple, GetSceneObject()->Name(), kept->Name());
  if (DestroySceneObjectIfDuplicate()) {
    platform::Object::Destroy(GetSceneObject());
  } else {
    platform::Object::Destroy(this);
  }
}

template <typename TSingleton, typename TProvider>
void MonoSingleton<TSingleton, TProvider>::OnDestroy() {
  // By identity: the component is already destroyed, so liveness fails.
  if (!instance.IsSet() || instance.Raw() != dynamic_cast<TSingleton*>(this)) return;
  TSingleton* self = instance.Raw();
  {
    // The engine counts the component as destroyed already; for the handler
    // it is still the registered instance, until it is unbound.
    const InstanceContainer::DestroyingScope destroying(self);
    SingletonUtil::CallOnDestroyIfPossible(self);
    SingletonUtil::Unbind(self);
  }
  instance = nullptr;
  isOnDestroying = true;
  isCreatedByProvider = false;
}

}  // namespace Brenn::Core::Singleton
