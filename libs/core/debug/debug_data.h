// The roots of the two debug data families: module debug data (switches a
// library or the game reads while it runs) and editor-only debug data. Each
// module defines its own class from the generic forms in
// libs/core/debug/module_debug_data.h; the debug settings asset lists them.
//
// The roots are the non-generic bases, ModuleDebugData<> and
// EditorOnlyDebugData<>: data assets without fields, whose nested
// SettingsBase is the base of every module's settings record.
#pragma once

#include "platform/scene/data_asset.h"

namespace Brenn::Core {

template <typename TData = void, typename TSettings = void>
class ModuleDebugData;
template <typename TData = void, typename TSettings = void>
class EditorOnlyDebugData;

template <>
class ModuleDebugData<void, void> : public platform::DataAsset {
  LIPSTICK_OBJECT(ModuleDebugData, platform::DataAsset)

 public:
  // The base of a module's settings record.
  class SettingsBase {
   protected:
    SettingsBase() = default;
  };

 protected:
  ModuleDebugData() = default;
};

template <>
class EditorOnlyDebugData<void, void> : public platform::DataAsset {
  LIPSTICK_OBJECT(EditorOnlyDebugData, platform::DataAsset)

 public:
  class SettingsBase {
   protected:
    SettingsBase() = default;
  };

 protected:
  EditorOnlyDebugData() = default;
};

// Names for the roots where a plain class name is needed (registration).
using ModuleDebugDataRoot = ModuleDebugData<>;
using EditorOnlyDebugDataRoot = EditorOnlyDebugData<>;

}  // namespace Brenn::Core
