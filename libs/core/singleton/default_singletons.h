// The five default bases: each fixes the provider of its family.
//
//   MonoDefaultSingleton<T>               a new scene object with a T
//   MonoResourceDefaultSingleton<T>       a clone of the template "singleton/<T>"
//   ScriptableDefaultSingleton<T>         a new default data asset
//   ScriptableResourceDefaultSingleton<T> the data asset "singleton/<T>", else a default one
//   GeneralDefaultSingleton<T>            a new T (T derives from this base and
//                                         has a public parameterless constructor)
#pragma once

#include "libs/core/singleton/general_singleton.h"
#include "libs/core/singleton/mono_singleton.h"
#include "libs/core/singleton/scriptable_singleton.h"
#include "libs/core/singleton/singleton_providers.h"

namespace Brenn::Core::Singleton {

template <typename TSingleton>
class MonoDefaultSingleton : public MonoSingleton<TSingleton, ComponentSingletonProvider<TSingleton>> {
 protected:
  MonoDefaultSingleton() = default;
};

template <typename TSingleton>
class MonoResourceDefaultSingleton : public MonoSingleton<TSingleton, ComponentResourceSingletonProvider<TSingleton>> {
 protected:
  MonoResourceDefaultSingleton() = default;
};

template <typename TSingleton>
class ScriptableDefaultSingleton : public ScriptableSingleton<TSingleton, ScriptableSingletonProvider<TSingleton>> {
 protected:
  ScriptableDefaultSingleton() = default;
};

template <typename TSingleton>
class ScriptableResourceDefaultSingleton
    : public ScriptableSingleton<TSingleton, ScriptableResourceSingletonProvider<TSingleton>> {
 protected:
  ScriptableResourceDefaultSingleton() = default;
};

template <typename TSingleton>
class GeneralDefaultSingleton : public GeneralSingleton<TSingleton, GeneralSingletonProvider<TSingleton>> {
 protected:
  GeneralDefaultSingleton() = default;
};

}  // namespace Brenn::Core::Singleton
