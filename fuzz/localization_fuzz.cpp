// The localisation table: the input is a language's table text, which the
// manager loads from the resource folder as the game does; every key it
// holds is then looked up (placeholders and escaped line breaks resolved).
#include "fuzz_support.h"

#include "libs/services/localization/language_settings.h"
#include "libs/services/localization/localization_mgr.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  auto& fuzz = fuzzing::FuzzEngine::Get();
  fuzz.Write("resources/Japanese.txt", fuzzing::Bytes(data, size));
  // The table is read afresh: no cached text, no table of the language yet.
  fuzz.UnloadAll();
  LanguageSettings::SetLanguage(platform::SystemLanguage::Japanese);
  auto manager = LocalizationMgr::Instance();
  manager->m_localizationMap.clear();
  manager->ReloadLocalization();
  std::vector<std::string> keys;
  for (const auto& [key, value] : manager->m_localizationMap[platform::SystemLanguage::Japanese]) keys.push_back(key);
  for (const std::string& key : keys) (void)manager->GetLocalization(key);
  return 0;
}
