/*
 * Settles the current language on the first read after a start and caches it in static fields. The
 * choice runs from the stored name to the device's language, and then to English if the chosen one
 * has no table. A new choice is written to the store and the cache together.
 */
#include "libs/services/localization/language_settings.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"
#include "platform/storage/settings_store.h"

#include <string>

using platform::SystemLanguage;

SystemLanguage LanguageSettings::Language() {
  LoadLanguage();
  return m_Language;
}

SystemLanguage LanguageSettings::GetDeviceLanguage() { return platform::SystemInfo::DeviceLanguage(); }

void LanguageSettings::SetLanguage(SystemLanguage language) {
  // The name written here is what LoadLanguage parses back. m_LanguageLoaded stays as it is, so if
  // nothing has read the language yet, the next read takes this name from the store.
  platform::Engine::Current().GetSettings().SetString(SAVEKEY, platform::ToString(language));
  m_Language = language;
}

// The hook is added by the initialiser of a function-local static, so it is added once however
// often this runs.
void LanguageSettings::LoadLanguage() {
  // Each engine (each start) reads the store afresh.
  [[maybe_unused]] static const bool resetsWithEachEngine =
      (platform::Engine::AddStartHook([] { m_LanguageLoaded = false; }), true);
  if (m_LanguageLoaded) return;
  m_Language = SystemLanguage::English;
  const platform::SettingsStore& store = platform::Engine::Current().GetSettings();
  if (store.HasKey(SAVEKEY)) {
    const std::string stored = store.GetString(SAVEKEY);
    if (const auto parsed = platform::ParseSystemLanguage(stored)) {
      m_Language = *parsed;
    } else {
      m_Language = GetDeviceLanguage();
      platform::Log::Error(
          "LanguageSettings: the stored language \"{}\" is not a language name; using the device "
          "language {}",
          stored, platform::ToString(m_Language));
    }
  } else {
    m_Language = GetDeviceLanguage();
  }
  // English replaces the choice only if it has a table itself. With French chosen and neither
  // table present, French stays. Only the cached value changes, not the store.
  if (m_Language != SystemLanguage::English && !HasTable(m_Language) && HasTable(SystemLanguage::English)) {
    platform::Log::Warning("LanguageSettings: the game has no texts in {} (no table '{}'); using English",
                           platform::ToString(m_Language), platform::ToString(m_Language));
    m_Language = SystemLanguage::English;
  }
  m_LanguageLoaded = true;
}

bool LanguageSettings::HasTable(SystemLanguage language) {
  // The table is looked up by the language's name, the same name LocalizationMgr loads it by.
  return platform::Resources::Current().Load<platform::TextAsset>(platform::ToString(language)) != nullptr;
}
