#include "libs/services/localization/localization_mgr.h"

#include "libs/services/byte_order_mark.h"
#include "libs/services/localization/language_settings.h"
#include "libs/services/localization/localization_utils.h"

#include "platform/base/log.h"
#include "platform/scene/resources.h"

#include <regex>

using platform::SystemLanguage;

namespace {

// Reads the table text into `table`; `where` names the table in messages.
void ReadTable(std::string_view text, std::string_view where, LocalizationMgr::Table& table) {
  constexpr std::string_view kSeparator = " = ";
  size_t number = 0;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (line.empty()) continue;
    const size_t separator = line.find(kSeparator);
    if (separator == std::string_view::npos) {
      platform::Log::Error("Localisation table {}: line {} has no \" = \" and is skipped: {}", where, number, line);
      continue;
    }
    const std::string key(line.substr(0, separator));
    const std::string value(line.substr(separator + kSeparator.size()));
    if (!table.emplace(key, value).second) platform::Log::Error("Same value : {} _ {}", key, value);
  }
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

void LocalizationEvent::Add(const void* owner, std::function<void()> listener) {
  listeners_.emplace_back(owner, std::move(listener));
}

void LocalizationEvent::Remove(const void* owner) {
  std::erase_if(listeners_, [owner](const auto& entry) { return entry.first == owner; });
}

void LocalizationEvent::Invoke() const {
  const auto snapshot = listeners_;
  for (const auto& [owner, listener] : snapshot)
    if (listener) listener();
}

void LocalizationMgr::OnSingletonCreated() {
  m_localizationMap.clear();
  InitLocalizationData();
}

void LocalizationMgr::ReloadLocalization() {
  if (!m_localizationMap.contains(LanguageSettings::Language())) InitLocalizationData();
  OnUpdateLocalization.Invoke();
}

void LocalizationMgr::InitLocalizationData() {
  const SystemLanguage language = LanguageSettings::Language();
  Table& table = m_localizationMap[language];
  const std::string name(platform::ToString(language));
  const auto* text = platform::Resources::Current().Load<platform::TextAsset>(name);
  if (text == nullptr) return;
  ReadTable(WithoutByteOrderMark(text->Text()), name, table);
}

std::string LocalizationMgr::GetLocalization(std::string_view key) const {
  const auto table = m_localizationMap.find(LanguageSettings::Language());
  if (table == m_localizationMap.end()) return std::string(key);
  const auto entry = table->second.find(key);
  if (entry == table->second.end()) return std::string(key);
  std::string value = ParseLocalLanguageContent(entry->second);
  ReplaceAll(value, "\\n", "\n");
  return value;
}

std::string LocalizationMgr::ParseLocalLanguageContent(std::string value) const {
  static const std::regex pattern(REGEX_FUNCTION);
  std::vector<std::pair<std::string, std::string>> found;  // whole match, function name
  for (auto it = std::sregex_iterator(value.begin(), value.end(), pattern); it != std::sregex_iterator(); ++it)
    found.emplace_back((*it)[0].str(), (*it)[1].str());
  for (const auto& [match, name] : found)
    if (const LocalizationUtils::Function* function = LocalizationUtils::Find(name))
      ReplaceAll(value, match, (*function)());
  return value;
}
