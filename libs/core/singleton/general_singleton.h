// GeneralSingleton: a plain object with one process-wide instance, made by
// its provider on the first read of Instance() and kept from then on (it
// starts afresh with each engine). A provider that gives nothing is asked
// again, and logs again, on the next read.
//
// First read: provider -> bound in the instance container -> OnSingletonCreated
// -> stored.
#pragma once

#include "libs/core/reset_with_engine.h"
#include "libs/core/singleton/singleton_util.h"

#include <memory>
#include <type_traits>

namespace Brenn::Core::Singleton {

template <typename TSingleton, typename TProvider>
class GeneralSingleton {
 public:
  static TSingleton* Instance() {
    static_assert(!std::is_base_of_v<platform::Object, TSingleton>,
                  "engine objects are component or data-asset singletons");
    detail::ResetWithEachEngine<&ResetStatics>();
    if (instance == nullptr) instance = SingletonUtil::Create<TSingleton, TProvider>();
    return instance.get();
  }

 protected:
  GeneralSingleton() = default;

 private:
  static void ResetStatics() { instance.reset(); }

  static inline std::shared_ptr<TSingleton> instance;
};

}  // namespace Brenn::Core::Singleton
