// The seven providers: how each family's default bases make their instance.
// Providers have a public parameterless constructor and no state; a new one
// is made for every creation. Those with SingletonResourcePath() read
// SingletonUtil::DefaultResourcePath<TSingleton>() ("singleton/<Type>")
// unless a derived provider overrides it.
//
//   GeneralSingletonProvider            a new TSingleton
//   ComponentSingletonProvider          a new scene object "_Singleton_<Type>"
//                                       at the top level with a TSingleton
//   ComponentResourceSingletonProvider  a clone of the object template at the
//                                       path, placed as the template is; its
//                                       TSingleton, or nothing
//   ResourceSingletonProvider           the asset at the path itself, or nothing
//   InstantiateResourceSingletonProvider a clone of the asset at the path
//   ScriptableSingletonProvider         a new data asset with default fields
//   ScriptableResourceSingletonProvider the data asset at the path, else (after
//                                       a warning) a new default one
//
// Assets made here (clones, default data assets) are kept across stage loads:
// a singleton lives as long as the process, not as long as a stage.
#pragma once

#include "libs/core/object_util.h"
#include "libs/core/singleton/singleton_util.h"

#include "platform/base/log.h"
#include "platform/base/type_name.h"
#include "platform/scene/clone.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"

#include <memory>
#include <string>

namespace Brenn::Core::Singleton {

template <typename TSingleton>
class GeneralSingletonProvider : public ISingletonProvider<TSingleton> {
 public:
  SingletonPtr<TSingleton> ProvideSingleton() override { return std::make_shared<TSingleton>(); }
};

template <typename TSingleton>
class ComponentSingletonProvider : public ISingletonProvider<TSingleton> {
 public:
  SingletonPtr<TSingleton> ProvideSingleton() override {
    platform::SceneObject* holder =
        platform::SceneObject::Create("_Singleton_" + platform::TypeNameOf<TSingleton>().simple);
    return ObjectUtil::GetOrAddComponent<TSingleton>(holder);
  }
};

template <typename TSingleton>
class ComponentResourceSingletonProvider : public ISingletonProvider<TSingleton>, public IResourceSingletonProvider {
 public:
  std::string SingletonResourcePath() const override { return SingletonUtil::DefaultResourcePath<TSingleton>(); }
  SingletonPtr<TSingleton> ProvideSingleton() override {
    return ObjectUtil::Instantiate<TSingleton>(SingletonResourcePath(), nullptr, ObjectUtil::StayOption::Local);
  }
};

template <typename TSingleton>
class ResourceSingletonProvider : public ISingletonProvider<TSingleton>, public IResourceSingletonProvider {
 public:
  std::string SingletonResourcePath() const override { return SingletonUtil::DefaultResourcePath<TSingleton>(); }
  SingletonPtr<TSingleton> ProvideSingleton() override {
    return platform::Resources::Current().Load<TSingleton>(SingletonResourcePath());
  }
};

template <typename TSingleton>
class InstantiateResourceSingletonProvider : public ISingletonProvider<TSingleton>, public IResourceSingletonProvider {
 public:
  std::string SingletonResourcePath() const override { return SingletonUtil::DefaultResourcePath<TSingleton>(); }
  SingletonPtr<TSingleton> ProvideSingleton() override {
    TSingleton* original = platform::Resources::Current().Load<TSingleton>(SingletonResourcePath());
    if (!platform::IsAlive(original)) return nullptr;
    if constexpr (std::is_base_of_v<platform::SceneObject, TSingleton>) {
      // A scene object enters the stage and follows its rules.
      return platform::Instantiate(original);
    } else {
      auto* clone = dynamic_cast<TSingleton*>(platform::InstantiateAsset(original));
      platform::SceneObject::DontDestroyOnLoad(clone);
      return clone;
    }
  }
};

template <typename TSingleton>
class ScriptableSingletonProvider : public ISingletonProvider<TSingleton> {
 public:
  SingletonPtr<TSingleton> ProvideSingleton() override {
    // Checked: a class without type information of its own would make its base.
    platform::DataAsset* made = platform::DataAsset::CreateInstance(TSingleton::StaticType());
    auto* asset = dynamic_cast<TSingleton*>(made);
    if (asset == nullptr) {
      platform::Object::Destroy(made);
      return nullptr;
    }
    platform::SceneObject::DontDestroyOnLoad(asset);
    return asset;
  }
};

template <typename TSingleton>
class ScriptableResourceSingletonProvider : public ScriptableSingletonProvider<TSingleton>,
                                            public IResourceSingletonProvider {
 public:
  std::string SingletonResourcePath() const override { return SingletonUtil::DefaultResourcePath<TSingleton>(); }
  SingletonPtr<TSingleton> ProvideSingleton() override {
    const std::string path = SingletonResourcePath();
    TSingleton* loaded = platform::Resources::Current().Load<TSingleton>(path);
    if (platform::IsAlive(loaded)) return loaded;
    platform::Log::Warning("{}->ProvideSingleton: can NOT load from resource path {}, provide default.",
                           platform::RuntimeTypeNameOf(*this).simple, path);
    return ScriptableSingletonProvider<TSingleton>::ProvideSingleton();
  }
};

}  // namespace Brenn::Core::Singleton
