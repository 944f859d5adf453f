// SingletonUtil: the lookup-or-create of every singleton, its registration in
// the instance container, the calls of the optional handlers, and the default
// resource path of resource-based singletons.
//
// Create<TSingleton, TProvider>():
//   1. the instance the container holds for TSingleton, if any: no provider
//      runs and no handler is called;
//   2. otherwise a new TProvider makes one;
//   3. a result is bound in the container under its runtime type, told
//      OnSingletonCreated, and returned;
//   4. no result: the error "SingletonUtil->Create: can NOT create singleton
//      [T] by provider [P]" (simple names), and nothing is returned.
#pragma once

#include "libs/core/instance_container.h"
#include "libs/core/singleton/singleton_interfaces.h"

#include "platform/base/log.h"
#include "platform/base/type_name.h"

#include <string>
#include <type_traits>

namespace Brenn::Core::Singleton {

class SingletonUtil {
 public:
  template <typename TSingleton, typename TProvider>
  static SingletonPtr<TSingleton> Create();

  // The instance the container holds for TSingleton, or nothing.
  template <typename TSingleton>
  static SingletonPtr<TSingleton> Get();

  // Binds under the singleton's runtime type without force: a type already
  // bound to another instance keeps that binding, after the container's warning.
  static void Bind(const InstanceRef& singleton) { InstanceContainer::Bind(singleton); }
  // Removes every binding of the singleton.
  static void Unbind(const InstanceRef& singleton) { InstanceContainer::UnbindAll(singleton); }

  // The handler's call when the singleton implements it; nothing otherwise,
  // also for nullptr.
  template <typename T>
  static void CallOnCreateIfPossible(T* singleton) {
    if (auto* handler = As<ISingletonCreateHandler>(singleton)) handler->OnSingletonCreated();
  }
  template <typename T>
  static void CallOnAwakeIfPossible(T* singleton) {
    if (auto* handler = As<IMonoSingletonAwakeHandler>(singleton)) handler->OnSingletonAwake();
  }
  template <typename T>
  static void CallOnDestroyIfPossible(T* singleton) {
    if (auto* handler = As<IMonoSingletonDestroyHandler>(singleton)) handler->OnSingletonDestroy();
  }

  // "singleton/" followed by the simple name of TSingleton.
  template <typename TSingleton>
  static std::string DefaultResourcePath() {
    return "singleton/" + platform::TypeNameOf<TSingleton>().simple;
  }

 private:
  template <typename Handler, typename T>
  static Handler* As(T* singleton) {
    if constexpr (std::is_convertible_v<T*, Handler*>) {
      return singleton;
    } else if constexpr (std::is_polymorphic_v<T>) {
      return dynamic_cast<Handler*>(singleton);
    } else {
      return nullptr;
    }
  }
};

template <typename TSingleton>
SingletonPtr<TSingleton> SingletonUtil::Get() {
  TSingleton* found = InstanceContainer::Get<TSingleton>();
  if constexpr (std::is_base_of_v<platform::Object, TSingleton>) {
    return found;
  } else {
    if (found == nullptr) return nullptr;
    // Shares ownership with the container's reference to the complete object.
    return std::shared_ptr<TSingleton>(InstanceContainer::Get(typeid(TSingleton)).Shared(), found);
  }
}

template <typename TSingleton, typename TProvider>
SingletonPtr<TSingleton> SingletonUtil::Create() {
  static_assert(std::is_base_of_v<ISingletonProvider<TSingleton>, TProvider>,
                "the provider must be an ISingletonProvider of the singleton");
  static_assert(std::is_default_constructible_v<TProvider>, "the provider needs a public parameterless constructor");
  if (SingletonPtr<TSingleton> found = Get<TSingleton>()) return found;
  TProvider provider;
  SingletonPtr<TSingleton> made = provider.ProvideSingleton();
  if (made) {
    Bind(made);
    CallOnCreateIfPossible(RawPointer(made));
    return made;
  }
  platform::Log::Error("SingletonUtil->Create: can NOT create singleton [{}] by provider [{}]",
                       platform::TypeNameOf<TSingleton>().simple, platform::TypeNameOf<TProvider>().simple);
  return {};
}

}  // namespace Brenn::Core::Singleton
