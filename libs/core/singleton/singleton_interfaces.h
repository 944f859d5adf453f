// The interfaces of the singleton framework: the provider that makes (or
// fetches) an instance, and the handlers a singleton class implements to be
// told of its creation, wake-up and destruction. The framework tests for
// each handler at run time and calls nothing when it is absent.
#pragma once

#include "platform/base/object.h"

#include <memory>
#include <string>
#include <type_traits>

namespace Brenn::Core::Singleton {

// How a singleton is handed around: engine objects (components, data assets)
// belong to the engine and are passed by pointer; plain objects are shared,
// and the container and the singleton base keep them alive.
template <typename T>
using SingletonPtr = std::conditional_t<std::is_base_of_v<platform::Object, T>, T*, std::shared_ptr<T>>;

template <typename T>
T* RawPointer(T* singleton) {
  return singleton;
}
template <typename T>
T* RawPointer(const std::shared_ptr<T>& singleton) {
  return singleton.get();
}

// A creation strategy. Providers hold no state: a new one is made for every
// creation. Define a provider after its singleton class, which it needs
// complete.
template <typename TSingleton>
class ISingletonProvider {
 public:
  virtual ~ISingletonProvider() = default;
  // Makes or fetches the instance; may give nothing.
  virtual SingletonPtr<TSingleton> ProvideSingleton() = 0;
};

// A provider that loads from the resource folder.
class IResourceSingletonProvider {
 public:
  virtual ~IResourceSingletonProvider() = default;
  // The resource-folder path, without extension.
  virtual std::string SingletonResourcePath() const = 0;
};

// Told once the singleton has just been made and registered.
class ISingletonCreateHandler {
 public:
  virtual ~ISingletonCreateHandler() = default;
  virtual void OnSingletonCreated() = 0;
};

// Told when a component singleton that is the instance has run its wake step.
class IMonoSingletonAwakeHandler {
 public:
  virtual ~IMonoSingletonAwakeHandler() = default;
  virtual void OnSingletonAwake() = 0;
};

// Told when the component singleton instance is being destroyed; it is still
// registered then: the instance container and SingletonUtil::Get give it
// while the handler runs, although the engine counts it as destroyed.
class IMonoSingletonDestroyHandler {
 public:
  virtual ~IMonoSingletonDestroyHandler() = default;
  virtual void OnSingletonDestroy() = 0;
};

}  // namespace Brenn::Core::Singleton
