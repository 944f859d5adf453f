// DebugSettings: the authored debug switches, one data asset at
// "debug/debug_settings" in the resource folder with a master switch and two
// lists of module data assets. It is a data-asset singleton, loaded on the
// first read of Instance(); without the asset (after the provider's warning)
// it is a default one: master switch off, both lists empty.
//
// Module data is found by the simple name of its class in a map built once,
// on the first lookup, in list order (the first of two entries of one class
// wins; an empty slot is skipped with a warning). Later changes to the lists
// are not seen.
#pragma once

#include "libs/core/collections/dictionary_util.h"
#include "libs/core/debug/debug_data.h"
#include "libs/core/singleton/scriptable_singleton.h"
#include "libs/core/singleton/singleton_providers.h"

#include "platform/base/type_name.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Brenn::Core {

class DebugSettingsSingletonProvider;

class DebugSettings : public Singleton::ScriptableSingleton<DebugSettings, DebugSettingsSingletonProvider> {
  LIPSTICK_OBJECT(DebugSettings, Singleton::ScriptableSingleton<DebugSettings, DebugSettingsSingletonProvider>)

 public:
  static constexpr const char* RESOURCE_PATH = "debug/debug_settings";

  DebugSettings() = default;

  // The master switch.
  bool IsEnabled() const { return isEnabled; }
  void SetIsEnabled(bool enabled) { isEnabled = enabled; }
  // The lists themselves; an entry added after the first lookup is not found.
  std::vector<platform::Ref<ModuleDebugDataRoot>>& ModuleDatas() { return moduleDatas; }
  std::vector<platform::Ref<EditorOnlyDebugDataRoot>>& EditorOnlyDatas() { return editorOnlyDatas; }

  // The listed asset of that class, or nullptr.
  template <typename T>
  T* GetModuleData() {
    return dynamic_cast<T*>(DictionaryUtil::GetValue(&ModuleDataDic(), platform::TypeNameOf<T>().simple).Get());
  }
  template <typename T>
  T* GetEditorData() {
    return dynamic_cast<T*>(DictionaryUtil::GetValue(&EditorDataDic(), platform::TypeNameOf<T>().simple).Get());
  }

  void Transfer(platform::FieldTransfer& t) override;

 private:
  template <typename Root>
  using Dictionary = std::unordered_map<std::string, platform::Ref<Root>>;

  const Dictionary<ModuleDebugDataRoot>& ModuleDataDic();
  const Dictionary<EditorOnlyDebugDataRoot>& EditorDataDic();
  template <typename Root>
  static Dictionary<Root> Build(const std::vector<platform::Ref<Root>>& list, const char* listName);

  bool isEnabled = false;
  std::vector<platform::Ref<ModuleDebugDataRoot>> moduleDatas;
  std::optional<Dictionary<ModuleDebugDataRoot>> _moduleDataDic;
  std::vector<platform::Ref<EditorOnlyDebugDataRoot>> editorOnlyDatas;
  std::optional<Dictionary<EditorOnlyDebugDataRoot>> _editorDataDic;
};

// Loads "debug/debug_settings", else makes a default DebugSettings.
class DebugSettingsSingletonProvider : public Singleton::ScriptableResourceSingletonProvider<DebugSettings> {
 public:
  std::string SingletonResourcePath() const override { return DebugSettings::RESOURCE_PATH; }
};

}  // namespace Brenn::Core
