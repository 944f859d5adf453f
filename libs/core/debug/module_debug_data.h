// The generic debug data families: a module's data class derives from
// ModuleDebugData<Self, SelfSettings> (or EditorOnlyDebugData<...>) and keeps
// its switches in the settings record `settings`, authored in its asset. The
// static SettingsInstance() finds the module's asset in the debug settings by
// the class's simple name, through SingletonUtil::Create with the family's
// provider (so the asset is also bound in the instance container), and
// caches the record.
//
// A module missing from the debug settings gives nullptr, and every read
// searches again (the container, then the debug settings), so that a module
// bound later is found; the miss is reported once per engine (the error of
// SingletonUtil::Create). The settings and the cache start afresh with each
// engine.
#pragma once

#include "libs/core/debug/debug_settings.h"
#include "libs/core/reset_with_engine.h"
#include "libs/core/singleton/singleton_util.h"

#include <type_traits>

namespace Brenn::Core {

// Makes the module's data: the asset of that class in the debug settings.
template <typename TData>
class ModuleDebugDataProvider : public Singleton::ISingletonProvider<TData> {
 public:
  Singleton::SingletonPtr<TData> ProvideSingleton() override {
    DebugSettings* settings = DebugSettings::Instance();
    return settings != nullptr ? settings->GetModuleData<TData>() : nullptr;
  }
};

template <typename TData>
class EditorOnlyDebugDataProvider : public Singleton::ISingletonProvider<TData> {
 public:
  Singleton::SingletonPtr<TData> ProvideSingleton() override {
    DebugSettings* settings = DebugSettings::Instance();
    return settings != nullptr ? settings->GetEditorData<TData>() : nullptr;
  }
};

namespace detail {

// What both families share: the authored record and its cached accessor.
template <typename Root, typename TData, typename TSettings, typename TProvider>
class DebugDataOf : public Root {
  static_assert(std::is_base_of_v<typename Root::SettingsBase, TSettings>,
                "the settings record derives from the family's SettingsBase");

 public:
  // The module's settings record, or nullptr when its asset is missing.
  static const TSettings* SettingsInstance() {
    ResetWithEachEngine<&ResetStatics>();
    if (settingsInstance != nullptr && settingsOwner.Alive()) return settingsInstance;
    settingsInstance = nullptr;
    // Searched on every read, so that a module bound in the container later
    // is found; the miss is reported by the first search only.
    if (reportedMissing && !Findable()) return nullptr;
    TData* data = Singleton::SingletonUtil::Create<TData, TProvider>();
    if (!platform::IsAlive(data)) {
      reportedMissing = true;
      return nullptr;
    }
    settingsOwner = data;
    settingsInstance = &data->settings;
    return settingsInstance;
  }

  void Transfer(platform::FieldTransfer& t) override {
    Root::Transfer(t);
    t.Field("settings", settings);
  }

 protected:
  DebugDataOf() = default;

  TSettings settings = TSettings();

 private:
  // What Create would find: the module bound in the container, or what the
  // provider gives.
  static bool Findable() {
    return Singleton::SingletonUtil::Get<TData>() != nullptr || platform::IsAlive(TProvider().ProvideSingleton());
  }
  static void ResetStatics() {
    settingsInstance = nullptr;
    settingsOwner = nullptr;
    reportedMissing = false;
  }

  static inline const TSettings* settingsInstance = nullptr;
  // The asset that holds the cached record; the cache is void without it.
  static inline platform::Ref<TData> settingsOwner;
  static inline bool reportedMissing = false;
};

}  // namespace detail

template <typename TData, typename TSettings>
class ModuleDebugData
    : public detail::DebugDataOf<ModuleDebugDataRoot, TData, TSettings, ModuleDebugDataProvider<TData>> {
 protected:
  ModuleDebugData() = default;
};

template <typename TData, typename TSettings>
class EditorOnlyDebugData
    : public detail::DebugDataOf<EditorOnlyDebugDataRoot, TData, TSettings, EditorOnlyDebugDataProvider<TData>> {
 protected:
  EditorOnlyDebugData() = default;
};

}  // namespace Brenn::Core
