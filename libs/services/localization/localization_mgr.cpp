#include "libs/services/localization/localization_mgr.h"

#include "libs/services/byte_order_mark.h"
#include "libs/services/localization/language_settings.h"
#include "libs/services/localization/localization_utils.h"

#include "platform/base/log.h"
#include "platform/scene/resources.h"

#include <fmt/format.h>

using platform::SystemLanguage;

namespace {

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// A line as a message shows it: a damaged table's may be megabytes long.
std::string Shown(std::string_view line) {
  constexpr size_t kShown = 60;
  if (line.size() <= kShown) return std::string(line);
  return fmt::format("{}... ({} bytes)", line.substr(0, kShown), line.size());
}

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
      platform::Log::Error("Localisation table {}: line {} has no \" = \" and is skipped: {}", where, number,
                           Shown(line));
      continue;
    }
    const std::string key(line.substr(0, separator));
    const std::string value(line.substr(separator + kSeparator.size()));
    if (!table.emplace(key, value).second) platform::Log::Error("Same value : {} _ {}", key, value);
  }
}

// One pass that copies the text with every `from` replaced by `to`: linear
// in the length, however many there are.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, copied)) {
    out.append(text, copied, at - copied).append(to);
    copied = at + from.size();
  }
  return out.append(text, copied);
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
  return ReplaceAll(ParseLocalLanguageContent(entry->second), "\\n", "\n");
}

// The placeholders of REGEX_FUNCTION are found by hand, left to right in one
// pass: "{script=", a name of at least one character, and the first "}" after
// the name's first character, with no line feed or carriage return between.
// A backtracking regex engine recurses once per character of the name, so a
// long value would overflow the stack.
std::string LocalizationMgr::ParseLocalLanguageContent(std::string value) const {
  constexpr std::string_view kOpen = "{script=";
  const std::string_view text = value;
  std::string out;
  size_t copied = 0;
  size_t at = text.find(kOpen);
  while (at != std::string_view::npos) {
    const size_t name = at + kOpen.size();
    if (name >= text.size()) break;
    if (IsLineEnd(text[name])) {
      at = text.find(kOpen, name + 1);
      continue;
    }
    const size_t close = text.find_first_of("}\n\r", name + 1);
    if (close == std::string_view::npos) break;  // no later placeholder can close either
    if (IsLineEnd(text[close])) {
      // Every placeholder opened before the line end meets it first.
      at = text.find(kOpen, close + 1);
      continue;
    }
    if (const LocalizationUtils::Function* function = LocalizationUtils::Find(text.substr(name, close - name))) {
      out.append(text, copied, at - copied).append((*function)());
      copied = close + 1;
    }
    at = text.find(kOpen, close + 1);
  }
  if (copied == 0) return value;
  return out.append(text, copied);
}
