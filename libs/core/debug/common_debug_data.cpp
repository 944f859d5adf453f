#include "libs/core/debug/common_debug_data.h"

namespace Brenn::Core {

LIPSTICK_REGISTER(CommonDebugData, "Brenn.Core.CommonDebugData");

void CommonDebugDataSettings::Transfer(platform::FieldTransfer& t) {
  t.Field("godMode", godMode);
  t.Field("m_IsSkipRVPopupEnabled", m_IsSkipRVPopupEnabled);
  t.Field("m_IsFpsHudEnable", m_IsFpsHudEnable);
  t.Field("m_FPSHudStartPos", m_FPSHudStartPos);
  t.Field("m_IsNotificationTestModeEnabled", m_IsNotificationTestModeEnabled);
  t.Field("m_IsSkipInterstitialEnabled", m_IsSkipInterstitialEnabled);
  t.Field("m_IsNoAdsEnabled", m_IsNoAdsEnabled);
  t.Field("m_IsDebugStoreMode", m_IsDebugStoreMode);
  t.Field("m_IsFlurryLogEnabled", m_IsFlurryLogEnabled);
  t.Field("m_IsDebugLogEnabled", m_IsDebugLogEnabled);
}

namespace {

bool MasterSwitch() {
  const DebugSettings* settings = DebugSettings::Instance();
  return settings != nullptr && settings->IsEnabled();
}

// The master switch first: while it is off the module is not looked up.
template <bool (CommonDebugDataSettings::*Flag)() const>
bool Switch() {
  if (!MasterSwitch()) return false;
  const CommonDebugDataSettings* settings = CommonDebugData::SettingsInstance();
  return settings != nullptr && (settings->*Flag)();
}

}  // namespace

bool CommonDebugData::InGodMode() { return Switch<&Settings::GodMode>(); }
bool CommonDebugData::SkipRVPopupEnabled() { return Switch<&Settings::IsSkipRVPopupEnabled>(); }
bool CommonDebugData::NotificationTestModeEnabled() { return Switch<&Settings::IsNotificationTestModeEnabled>(); }
bool CommonDebugData::SkipInterstitialEnabled() { return Switch<&Settings::IsSkipInterstitialEnabled>(); }
bool CommonDebugData::NoAdsEnabled() { return Switch<&Settings::IsNoAdsEnabled>(); }
bool CommonDebugData::FpsHUDEable() { return Switch<&Settings::IsFpsHudEnable>(); }
bool CommonDebugData::FlurryEnableEnabled() { return Switch<&Settings::IsFlurryLogEnabled>(); }
bool CommonDebugData::DebugStoreMode() { return Switch<&Settings::IsDebugStoreMode>(); }
bool CommonDebugData::DebugLogEnabled() { return Switch<&Settings::IsDebugLogEnabled>(); }

platform::Vector2 CommonDebugData::FpsStartPos() {
  const Settings* settings = SettingsInstance();
  return settings != nullptr ? settings->FPSHudStartPos() : platform::Vector2{};
}

}  // namespace Brenn::Core
