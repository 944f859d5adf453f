// The player's language: kept by name in the settings store under SAVEKEY,
// and the device's language until one is chosen. Read from the store once
// per start (on the first read of Language()); SetLanguage changes it and
// the stored value together, and loads no table (see LocalizationMgr).
//
// A stored value that is no language name is reported once, and the device
// language is used for the rest of the start. A language that has no table
// in the resource folder (stored, or the device's) would show every text as
// its key: English is used instead, with a message, and the stored choice is
// left as it is.
#pragma once

#include "platform/base/system.h"

class LanguageSettings {
 public:
  LanguageSettings() = delete;

  static constexpr const char* SAVEKEY = "FerraLanguageSetting_SAVEKEY";

  static platform::SystemLanguage Language();
  static platform::SystemLanguage GetDeviceLanguage();
  static void SetLanguage(platform::SystemLanguage language);
  // Whether the resource folder has the language's table.
  static bool HasTable(platform::SystemLanguage language);

 private:
  static void LoadLanguage();

  static inline platform::SystemLanguage m_Language = platform::SystemLanguage::English;
  static inline bool m_LanguageLoaded = false;
};
