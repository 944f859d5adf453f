/*
 * Steps the player's language through a configured list, wrapping at its end. The current language
 * is matched by name, and the new one is set before the localization is reloaded.
 */
#include "game/language_switch.h"

#include "libs/services/localization/language_settings.h"
#include "libs/services/localization/localization_mgr.h"

#include "platform/base/log.h"
#include "platform/base/system.h"

#include <algorithm>

LIPSTICK_REGISTER(LanguageSwitch, "LanguageSwitch",
                  [](auto& t) { t.Op("NextLanguage", &LanguageSwitch::NextLanguage); });

void LanguageSwitch::NextLanguage() {
  if (languages.empty()) return;
  const std::string current(platform::ToString(LanguageSettings::Language()));
  const auto at = std::find(languages.begin(), languages.end(), current);
  // With three names, the last (index 2) gives (2 + 1) % 3 = 0, the first; a current language
  // outside the list also leads to the first.
  const size_t next = at == languages.end() ? 0 : static_cast<size_t>(at - languages.begin() + 1) % languages.size();
  const auto language = platform::ParseSystemLanguage(languages[next]);
  if (!language) {
    platform::Log::Error("LanguageSwitch {}: '{}' is not a language name", Name(), languages[next]);
    return;
  }
  LanguageSettings::SetLanguage(*language);
  LocalizationMgr::Instance()->ReloadLocalization();
}

void LanguageSwitch::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("languages", languages);
}
