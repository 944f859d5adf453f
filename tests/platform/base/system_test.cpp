// System information: locale names to languages, the language names as
// stored data, and the device language taken from the environment.
#include "platform/base/system.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace platform;

namespace {

// The position in the array is the enum's number, so one loop checks both directions: 10 must turn
// into "English" and "English" back into 10. A language that changes its number or its spelling
// fails here.
TEST(SystemLanguage, NamesAndValuesAreFixed) {
  // Stored settings and table paths use these names; a change breaks them.
  constexpr std::string_view names[] = {
      "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
      "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
      "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
      "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
      "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
      "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
      "Unknown"};
  // The loop below has its bound written out, so the count is pinned at compile time: a name added
  // to or dropped from the array stops the build until the numbers agree.
  static_assert(std::size(names) == 43);
  for (std::int32_t value = 0; value < 43; ++value) {
    const auto language = static_cast<SystemLanguage>(value);
    EXPECT_EQ(ToString(language), names[value]) << value;
    EXPECT_EQ(ParseSystemLanguage(names[value]), language) << names[value];
  }
  // The loop only casts integers and never names an enumerator, so the strings could agree with
  // the array while the enumerators carry other numbers. These two checks tie an enumerator in the
  // middle and the last one to their values.
  EXPECT_EQ(static_cast<std::int32_t>(SystemLanguage::English), 10);
  EXPECT_EQ(static_cast<std::int32_t>(SystemLanguage::Unknown), 42);
}

TEST(SystemLanguage, ParsingTakesOnlyExactNames) {
  // Near misses in case, outer blanks, an inner blank and a number. Failure is nullopt and not
  // Unknown, because "Unknown" is itself a name that parses, to 42.
  for (const char* name : {"", "english", "ENGLISH", " English", "English ", "Chinese Simplified", "10"})
    EXPECT_EQ(ParseSystemLanguage(name), std::nullopt) << name;
  // Valid values run from 0 to 42, so these are the nearest ones past either end; the expected
  // answer is empty text.
  EXPECT_EQ(ToString(static_cast<SystemLanguage>(43)), "");
  EXPECT_EQ(ToString(static_cast<SystemLanguage>(-1)), "");
}

TEST(SystemInfo, LocalesMapToLanguages) {
  // The rows show that an encoding after the dot and a modifier after the @ change nothing, and
  // that case does not matter. The region decides only for Chinese: zh alone stays Chinese, zh_CN
  // is simplified, zh_TW traditional. Empty, C and POSIX mean English, while an unrecognised code
  // means Unknown; "english" is one of those, so a code is not matched by its first letters.
  const std::vector<std::pair<std::string_view, SystemLanguage>> cases = {
      {"", SystemLanguage::English},
      {"C", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"en_US.UTF-8", SystemLanguage::English},
      {"de_DE.UTF-8", SystemLanguage::German},
      {"de_DE@euro", SystemLanguage::German},
      {"fr", SystemLanguage::French},
      {"FR_fr", SystemLanguage::French},
      {"zh", SystemLanguage::Chinese},
      {"zh_CN", SystemLanguage::ChineseSimplified},
      {"zh_CN.GB18030", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},
      {"zh_MO", SystemLanguage::ChineseTraditional},
      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"pt_BR", SystemLanguage::Portuguese},
      {"pt_PT", SystemLanguage::Portuguese},
      {"nb_NO", SystemLanguage::Norwegian},
      {"nn_NO", SystemLanguage::Norwegian},
      {"no", SystemLanguage::Norwegian},
      {"sr_RS@latin", SystemLanguage::SerboCroatian},
      {"hr_HR", SystemLanguage::SerboCroatian},
      {"bs_BA", SystemLanguage::SerboCroatian},
      {"he_IL", SystemLanguage::Hebrew},
      {"iw_IL", SystemLanguage::Hebrew},
      {"id_ID", SystemLanguage::Indonesian},
      {"in", SystemLanguage::Indonesian},
      {"eu_ES", SystemLanguage::Basque},
      {"el_GR", SystemLanguage::Greek},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"uk_UA", SystemLanguage::Ukrainian},
      {"vi_VN", SystemLanguage::Vietnamese},
      {"fil_PH", SystemLanguage::Unknown},
      {"xx", SystemLanguage::Unknown},
      {"english", SystemLanguage::Unknown},
  };
  // Both sides go through ToString, so a failure prints language names instead of numbers.
  for (const auto& [locale, language] : cases)
    EXPECT_EQ(ToString(SystemInfo::LanguageFromLocale(locale)), ToString(language)) << locale;
}

// Sets or clears an environment variable for the life of the object.
using testing_support::ScopedVariable;

// One environment to try. Null clears the variable, which is a different case from an empty
// string.
struct LocaleCase {
  const char* all;
  const char* messages;
  const char* lang;
  SystemLanguage expected;
};

// An empty variable counts as not set: with "", "" and "it_IT" the answer is Italian. "C" does
// count as set, so in LC_ALL it wins over de_DE and gives English.
TEST(SystemInfo, DeviceLanguageTakesTheFirstLocaleSetAmongLcAllLcMessagesAndLang) {
  const std::vector<LocaleCase> cases = {
      {"fr_FR.UTF-8", "de_DE", "it_IT", SystemLanguage::French},
      {nullptr, "de_DE", "it_IT", SystemLanguage::German},
      {"", "", "it_IT", SystemLanguage::Italian},
      {nullptr, nullptr, "ja_JP", SystemLanguage::Japanese},
      {nullptr, nullptr, nullptr, SystemLanguage::English},
      {"C", "de_DE", nullptr, SystemLanguage::English},
  };
  for (const LocaleCase& c : cases) {
    // The three guards live for one pass of the loop, so a row leaves nothing behind for the next.
    // All three variables are covered in each row, otherwise the locale of the machine running the
    // tests could decide the result.
    const ScopedVariable all("LC_ALL", c.all);
    const ScopedVariable messages("LC_MESSAGES", c.messages);
    const ScopedVariable lang("LANG", c.lang);
    EXPECT_EQ(ToString(SystemInfo::DeviceLanguage()), ToString(c.expected))
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST(SystemInfo, EditorIsOffAndDevelopmentBuildOnUntilSet) {
  EXPECT_FALSE(SystemInfo::IsEditor());
  EXPECT_TRUE(SystemInfo::IsDevelopmentBuild());
  SystemInfo::SetEditor(true);
  SystemInfo::SetDevelopmentBuild(false);
  EXPECT_TRUE(SystemInfo::IsEditor());
  EXPECT_FALSE(SystemInfo::IsDevelopmentBuild());
  // The flags are static state shared by the whole process, so the defaults are put back for later
  // tests. The checks above are EXPECT and not ASSERT, so a failed one still lets the test reach
  // these lines.
  SystemInfo::SetEditor(false);
  SystemInfo::SetDevelopmentBuild(true);
}

}  // namespace
