// System information: the device's language, what kind of run this is, and
// the memory the process holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The names are stored data (the chosen language is kept by name) and name
// the localisation tables, so they and the values never change.
enum class SystemLanguage : std::int32_t {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

// The enumerator's name ("ChineseSimplified"); empty for a value outside
// the enumeration.
std::string_view ToString(SystemLanguage language);
// The language of exactly that name (case matters).
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

class SystemInfo {
 public:
  // From the locale of the environment: the first non-empty of LC_ALL,
  // LC_MESSAGES and LANG.
  static SystemLanguage DeviceLanguage();
  // A POSIX locale name, language[_territory][.codeset][@modifier] (a "-"
  // before the territory is taken too): "C", "POSIX" and "" are English, a
  // language without a place here is Unknown. Chinese follows the territory
  // (or script): CN, SG and Hans are simplified, TW, HK, MO and Hant
  // traditional, anything else is plain Chinese.
  static SystemLanguage LanguageFromLocale(std::string_view locale);

  // Whether the game runs inside the editor; only tests and the editor
  // simulation say so.
  static bool IsEditor();
  static void SetEditor(bool editor);
  // Developer shortcuts stay in every build of this game, so this is true
  // unless a caller turns it off.
  static bool IsDevelopmentBuild();
  static void SetDevelopmentBuild(bool development);

  // The memory the process holds in RAM (its resident set), in bytes;
  // nullopt where the system does not tell.
  static std::optional<std::uint64_t> ResidentMemoryBytes();
  // The bytes the program's allocations hold now (without the allocator's
  // free pages and what libraries map themselves); nullopt where unknown.
  static std::optional<std::uint64_t> HeapInUseBytes();
};

}  // namespace platform
