// CommonDebugData: the game's debug module, with switches for god mode,
// skipping rewarded-video popups and interstitials, the notification test
// mode, the frame-rate display and its position, the store debug mode, the
// analytics log, the debug log, and no ads at all (neither banner nor
// interstitials). Each switch reads true only while the
// master switch of the debug settings is on and the module's flag is set;
// with the master switch off the module is not even looked up. The frame-rate
// display's position is read whatever the master switch says. Without the
// module in the debug settings every switch reads false and the position is
// (0, 0).
#pragma once

#include "libs/core/debug/module_debug_data.h"

#include "platform/base/math.h"

namespace Brenn::Core {

// CommonDebugData::Settings, the authored switches.
class CommonDebugDataSettings : public ModuleDebugDataRoot::SettingsBase {
 public:
  bool GodMode() const { return godMode; }
  bool IsSkipRVPopupEnabled() const { return m_IsSkipRVPopupEnabled; }
  bool IsFpsHudEnable() const { return m_IsFpsHudEnable; }
  platform::Vector2 FPSHudStartPos() const { return m_FPSHudStartPos; }
  bool IsNotificationTestModeEnabled() const { return m_IsNotificationTestModeEnabled; }
  bool IsSkipInterstitialEnabled() const { return m_IsSkipInterstitialEnabled; }
  bool IsDebugStoreMode() const { return m_IsDebugStoreMode; }
  bool IsFlurryLogEnabled() const { return m_IsFlurryLogEnabled; }
  bool IsDebugLogEnabled() const { return m_IsDebugLogEnabled; }
  bool IsNoAdsEnabled() const { return m_IsNoAdsEnabled; }

  void Transfer(platform::FieldTransfer& t);

 private:
  bool godMode = false;
  bool m_IsSkipRVPopupEnabled = false;
  bool m_IsFpsHudEnable = false;
  platform::Vector2 m_FPSHudStartPos;
  bool m_IsNotificationTestModeEnabled = false;
  bool m_IsSkipInterstitialEnabled = false;
  bool m_IsDebugStoreMode = false;
  bool m_IsFlurryLogEnabled = false;
  bool m_IsDebugLogEnabled = false;
  bool m_IsNoAdsEnabled = false;
};

class CommonDebugData : public ModuleDebugData<CommonDebugData, CommonDebugDataSettings> {
  LIPSTICK_OBJECT(CommonDebugData, ModuleDebugData<CommonDebugData, CommonDebugDataSettings>)

 public:
  using Settings = CommonDebugDataSettings;

  CommonDebugData() = default;

  static bool InGodMode();
  static bool SkipRVPopupEnabled();
  static bool NotificationTestModeEnabled();
  static bool SkipInterstitialEnabled();
  static bool FpsHUDEable();
  static platform::Vector2 FpsStartPos();
  static bool FlurryEnableEnabled();
  static bool DebugStoreMode();
  static bool DebugLogEnabled();
  static bool NoAdsEnabled();
};

}  // namespace Brenn::Core
