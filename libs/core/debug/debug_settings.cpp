#include "libs/core/debug/debug_settings.h"

#include "platform/base/log.h"

namespace Brenn::Core {

LIPSTICK_REGISTER(ModuleDebugDataRoot, "Brenn.Core.ModuleDebugData");
LIPSTICK_REGISTER(EditorOnlyDebugDataRoot, "Brenn.Core.EditorOnlyDebugData");
LIPSTICK_REGISTER(DebugSettings, "Brenn.Core.DebugSettings");

void DebugSettings::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("isEnabled", isEnabled);
  t.Field("moduleDatas", moduleDatas);
  t.Field("editorOnlyDatas", editorOnlyDatas);
}

template <typename Root>
DebugSettings::Dictionary<Root> DebugSettings::Build(const std::vector<platform::Ref<Root>>& list,
                                                     const char* listName) {
  // The lookup expects an asset in every slot; an empty one (never set, or an
  // asset that failed to load) is left out and reported once, here.
  std::vector<platform::Ref<Root>> present;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].Alive()) {
      present.push_back(list[i]);
    } else {
      platform::Log::Warning("DebugSettings->Build: slot [{}] of {} is empty, skipped", i, listName);
    }
  }
  return *DictionaryUtil::Create<std::string, platform::Ref<Root>>(
      &present, [](const platform::Ref<Root>& data) { return platform::RuntimeTypeNameOf(*data).simple; });
}

const DebugSettings::Dictionary<ModuleDebugDataRoot>& DebugSettings::ModuleDataDic() {
  if (!_moduleDataDic) _moduleDataDic = Build(moduleDatas, "moduleDatas");
  return *_moduleDataDic;
}

const DebugSettings::Dictionary<EditorOnlyDebugDataRoot>& DebugSettings::EditorDataDic() {
  if (!_editorDataDic) _editorDataDic = Build(editorOnlyDatas, "editorOnlyDatas");
  return *_editorDataDic;
}

}  // namespace Brenn::Core
