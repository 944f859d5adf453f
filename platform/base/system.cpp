/*
 * Answers questions about the process and its surroundings: language, run mode and memory use.
 * DeviceLanguage picks a locale string from the environment and LanguageFromLocale reduces it to
 * an enum value through kCodes, with Chinese settled apart by ChineseOf. ToString and
 * ParseSystemLanguage share kNames, whose order must match the enumeration. Language and memory
 * are worked out afresh on each call, while the run mode sits in two plain globals without
 * locking.
 */
#include "platform/base/system.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace platform {
namespace {

using enum SystemLanguage;

// Indexed by the enumeration's value.
// clang-format off
constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans",  "Arabic",     "Basque",        "Belarusian", "Bulgarian",  "Catalan",
    "Chinese",    "Czech",      "Danish",        "Dutch",      "English",    "Estonian",
    "Faroese",    "Finnish",    "French",        "German",     "Greek",      "Hebrew",
    "Hungarian",  "Icelandic",  "Indonesian",    "Italian",    "Japanese",   "Korean",
    "Latvian",    "Lithuanian", "Norwegian",     "Polish",     "Portuguese", "Romanian",
    "Russian",    "SerboCroatian", "Slovak",     "Slovenian",  "Spanish",    "Swedish",
    "Thai",       "Turkish",    "Ukrainian",     "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Unknown"};
// clang-format on
static_assert(kNames.size() == static_cast<std::size_t>(Unknown) + 1);

// ISO 639 codes, with the withdrawn ones (iw, in, sh) that older systems
// still report. Chinese is decided by the territory, below.
// clang-format off
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", Afrikaans},  {"ar", Arabic},        {"eu", Basque},        {"be", Belarusian}, {"bg", Bulgarian},
    {"ca", Catalan},    {"cs", Czech},         {"da", Danish},        {"nl", Dutch},      {"en", English},
    {"et", Estonian},   {"fo", Faroese},       {"fi", Finnish},       {"fr", French},     {"de", German},
    {"el", Greek},      {"he", Hebrew},        {"iw", Hebrew},        {"hu", Hungarian},  {"is", Icelandic},
    {"id", Indonesian}, {"in", Indonesian},    {"it", Italian},       {"ja", Japanese},   {"ko", Korean},
    {"lv", Latvian},    {"lt", Lithuanian},    {"nb", Norwegian},     {"nn", Norwegian},  {"no", Norwegian},
    {"pl", Polish},     {"pt", Portuguese},    {"ro", Romanian},      {"ru", Russian},    {"sr", SerboCroatian},
    {"hr", SerboCroatian}, {"bs", SerboCroatian}, {"sh", SerboCroatian}, {"sk", Slovak},  {"sl", Slovenian},
    {"es", Spanish},    {"sv", Swedish},       {"th", Thai},          {"tr", Turkish},    {"uk", Ukrainian},
    {"vi", Vietnamese}};
// clang-format on

std::string Lowercase(std::string_view text) {
  // Changes ASCII letters only, which keeps the result independent of the C locale, unlike
  // std::tolower.
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Takes territories and script names alike, in any letter case: "zh_TW" and "zh-Hant" both give
// ChineseTraditional, while a bare "zh" arrives with an empty territory and gives Chinese.
SystemLanguage ChineseOf(std::string_view territory) {
  const std::string place = Lowercase(territory);
  if (place == "cn" || place == "sg" || place == "hans") return ChineseSimplified;
  if (place == "tw" || place == "hk" || place == "mo" || place == "hant") return ChineseTraditional;
  return Chinese;
}

bool inEditor = false;
bool developmentShortcuts = true;

}  // namespace

std::string_view ToString(SystemLanguage language) {
  const auto index = static_cast<std::size_t>(language);
  // A negative value converts to a huge index, so this one comparison rejects both ends of the
  // range.
  return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
  const auto found = std::find(kNames.begin(), kNames.end(), name);
  if (found == kNames.end()) return std::nullopt;
  // The position in kNames is the enum value: "Czech" is found at index 7, which is
  // SystemLanguage::Czech.
  return static_cast<SystemLanguage>(found - kNames.begin());
}

SystemLanguage SystemInfo::DeviceLanguage() {
  // The first non-empty variable decides alone: with LC_ALL=C and LANG=fr_FR the answer is
  // English, and LANG is not read.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* locale = std::getenv(variable); locale != nullptr && *locale != '\0')
      return LanguageFromLocale(locale);
  return LanguageFromLocale("");
}

SystemLanguage SystemInfo::LanguageFromLocale(std::string_view locale) {
  // Codeset and modifier go before the comparisons below, so "C.UTF-8" becomes "C" and counts as
  // English, and "de_AT.UTF-8@euro" becomes "de_AT".
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return English;
  const std::size_t separator = locale.find_first_of("_-");
  const std::string language = Lowercase(locale.substr(0, separator));
  const std::string_view territory = separator == std::string_view::npos ? "" : locale.substr(separator + 1);
  if (language == "zh") return ChineseOf(territory);
  // The territory plays no part here: "de_AT" and "de-CH" both match "de".
  for (const auto& [code, named] : kCodes)
    if (code == language) return named;
  return Unknown;
}

bool SystemInfo::IsEditor() { return inEditor; }
void SystemInfo::SetEditor(bool editor) { inEditor = editor; }
bool SystemInfo::IsDevelopmentBuild() { return developmentShortcuts; }
void SystemInfo::SetDevelopmentBuild(bool development) { developmentShortcuts = development; }

std::optional<std::uint64_t> SystemInfo::HeapInUseBytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  // mallinfo2 has size_t fields, where the older mallinfo has int ones that wrap on large heaps.
  // uordblks counts the arena bytes in use and hblkhd the blocks mapped separately with mmap, so
  // both are needed for the sum.
  const struct mallinfo2 info = ::mallinfo2();
  return static_cast<std::uint64_t>(info.uordblks) + static_cast<std::uint64_t>(info.hblkhd);
#else
  return std::nullopt;
#endif
}

std::optional<std::uint64_t> SystemInfo::ResidentMemoryBytes() {
  // Linux: /proc/self/statm holds the total and the resident pages.
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return std::nullopt;
  unsigned long long total = 0, resident = 0;
  const int read = std::fscanf(statm, "%llu %llu", &total, &resident);
  std::fclose(statm);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  // sysconf returns -1 on failure, so the sign is tested before the cast to unsigned. The figures
  // read are pages: 2500 resident pages of 4096 bytes give 10240000.
  if (read != 2 || pageSize <= 0) return std::nullopt;
  return static_cast<std::uint64_t>(resident) * static_cast<std::uint64_t>(pageSize);
}

}  // namespace platform
