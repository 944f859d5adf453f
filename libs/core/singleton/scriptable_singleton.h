// ScriptableSingleton: a data asset with one process-wide instance, made (or
// loaded) by its provider on the first read of Instance(). The instance is
// tested for liveness on every read, so a destroyed asset is replaced.
//
// First read: provider -> bound in the instance container -> OnSingletonCreated
// -> stored.
#pragma once

#include "libs/core/reset_with_engine.h"
#include "libs/core/singleton/singleton_util.h"

#include "platform/scene/data_asset.h"

namespace Brenn::Core::Singleton {

template <typename TSingleton, typename TProvider>
class ScriptableSingleton : public platform::DataAsset {
 public:
  static TSingleton* Instance() {
    static_assert(std::is_base_of_v<ScriptableSingleton, TSingleton>, "TSingleton derives from this base");
    detail::ResetWithEachEngine<&ResetStatics>();
    if (!instance.Alive()) instance = SingletonUtil::Create<TSingleton, TProvider>();
    return instance.Get();
  }

 protected:
  ScriptableSingleton() = default;

 private:
  static void ResetStatics() { instance = nullptr; }

  static inline platform::Ref<TSingleton> instance;
};

}  // namespace Brenn::Core::Singleton
