// Texts of the UI in the player's language. The manager is a plain
// singleton (LocalizationMgr::Instance()) that, when it is made, loads the
// table of the current language from the resource folder: the text resource
// named after the language ("English", "French", ...). Lookups by key give
// the value with its placeholders resolved and its escaped line breaks
// turned into line feeds; a key the table lacks comes back as itself.
//
// Table format: the text splits at every line feed (a CR before it stays
// in the value) and empty lines are skipped. A line is a key, " = ", and a
// value that runs to the end of the line and may hold " = " itself. A key
// given twice keeps its first value ("Same value : key _ value" is logged);
// a line without " = " is logged with its number and skipped. A UTF-8
// byte-order mark at the start of the text is skipped.
//
// A language made current later has no table until ReloadLocalization()
// loads it (or the next start does); OnUpdateLocalization tells the views
// to apply their keys again.
#pragma once

#include "libs/core/singleton/default_singletons.h"
#include "libs/core/singleton/singleton_interfaces.h"

#include "platform/base/system.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Callbacks without arguments, each added and removed by its owner.
class LocalizationEvent {
 public:
  void Add(const void* owner, std::function<void()> listener);
  void Remove(const void* owner);
  // Calls every listener added before the call, in order.
  void Invoke() const;
  size_t Count() const { return listeners_.size(); }

 private:
  std::vector<std::pair<const void*, std::function<void()>>> listeners_;
};

class LocalizationMgr : public Brenn::Core::Singleton::GeneralDefaultSingleton<LocalizationMgr>,
                        public Brenn::Core::Singleton::ISingletonCreateHandler {
 public:
  // The placeholder pattern (matched in one pass, without a regex engine).
  static constexpr const char* REGEX_FUNCTION = R"(\{script=(.+?)\})";
  using Table = std::map<std::string, std::string, std::less<>>;

  LocalizationMgr() = default;

  std::map<platform::SystemLanguage, Table> m_localizationMap;
  LocalizationEvent OnUpdateLocalization;

  std::string GetLocalization(std::string_view key) const;

  // Loads the table of the current language if the map has none for it
  // yet, then raises OnUpdateLocalization: a language change shows at once.
  void ReloadLocalization();

  // Creation: an empty map, then the current language's table.
  void OnSingletonCreated() override;

 private:
  void InitLocalizationData();
  // Replaces each "{script=Name}" whose Name is a function of
  // LocalizationUtils by what the function gives.
  std::string ParseLocalLanguageContent(std::string value) const;
};
