// Localisation: the table format's edge cases, lookups with placeholders and
// escaped line breaks, the language from the store or the device across
// starts, and the four views applying their keys at their moments.
#include "libs/services/localization/language_settings.h"
#include "libs/services/localization/localization_mgr.h"
#include "libs/services/localization/localization_utils.h"
#include "libs/services/localization/localization_views.h"

#include "support/child_process.h"
#include "support/engine_fixture.h"
#include "support/scoped_environment.h"

#include "platform/render/png.h"
#include "platform/scene/stages.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Drives the localisation manager, the language setting and the views through a real engine whose
// resources and user folder belong to the test. Tables, stages and stored settings are written
// first, because the engine and manager read them when they start; a later change shows only after
// a reload or a restart. Lookups go through Get, which returns the resolved text, while Table
// shows the raw value as it was read. The language comes from the settings store if a usable one
// is there, else from the environment variables set here. Messages are checked through the
// captured log.
class LocalizationTest : public testing_support::EngineTest {
 protected:
  // The device speaks French unless a test says otherwise.
  testing_support::ScopedVariable lcAll_{"LC_ALL", nullptr};
  // LC_ALL and LC_MESSAGES outrank LANG in the POSIX locale rules, so both are taken away;
  // otherwise the locale of the machine running the tests could win over the French set below.
  testing_support::ScopedVariable lcMessages_{"LC_MESSAGES", nullptr};
  testing_support::ScopedVariable lang_{"LANG", "fr_FR.UTF-8"};

  static std::string Get(std::string_view key) { return LocalizationMgr::Instance()->GetLocalization(key); }
  // Gives the raw table, before placeholders and line breaks are resolved. A language without an
  // entry in the map makes at() throw, which fails the test instead of quietly adding an empty
  // table.
  const LocalizationMgr::Table& Table(SystemLanguage language) {
    return LocalizationMgr::Instance()->m_localizationMap.at(language);
  }
};

TEST_F(LocalizationTest, TableLinesSplitAtTheFirstSeparatorAndBadLinesAreSkipped) {
  WriteResource("French.txt",
                "title = Fais cette teinte\n"
                "\n"
                "formula = a = b = c\n"
                "broken=line\n"
                "spaced  =  two spaces \n"
                "title = Second\n"
                "crlf = ends in CR\r\n"
                "lines = one\\ntwo\n"
                "after = still read");
  Engine();
  // The first lookup is kept off the console because this table gives errors on purpose; the
  // captured log still receives them.
  Log::SetConsoleEnabled(false);
  // The first of two lines with the same key wins; "Second" is dropped and reported.
  EXPECT_EQ(Get("title"), "Fais cette teinte");
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(Get("formula"), "a = b = c");
  // The line is cut at the first " = ", which starts at the second of the two spaces after the
  // word. That leaves "spaced " before it and " two spaces " after it.
  EXPECT_EQ(Get("spaced "), " two spaces ");  // spaces beside the separator belong to key and value
  // Lines end at the line feed alone, so a table saved with CRLF keeps the carriage return at the
  // end of its values.
  EXPECT_EQ(Get("crlf"), "ends in CR\r");
  EXPECT_EQ(Get("lines"), "one\ntwo");
  // The table holds a backslash and an n as two characters; the line feed appears only in the text
  // a lookup returns.
  EXPECT_EQ(Table(SystemLanguage::French).at("lines"), "one\\ntwo");
  EXPECT_EQ(Get("after"), "still read");
  EXPECT_EQ(Get("broken=line"), "broken=line");  // not a key: comes back as itself
  EXPECT_EQ(Get("missing"), "missing");
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Same value : title _ Second"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Localisation table French: line 4 has no \" = \""));
  // Two errors in all: the blank line and the value with further separators are not reported.
  EXPECT_EQ(log_.Count(LogLevel::Error), 2u);
}

TEST_F(LocalizationTest, AByteOrderMarkThatAnEditorWroteIsNoPartOfTheFirstKey) {
  // A hex escape in a C++ literal takes in every hex digit that follows it. It ends after BF here
  // only because "t" is not one; a key starting with a letter from a to f would need the literal
  // split.
  WriteResource("French.txt", "\xEF\xBB\xBFtitle = Fais cette teinte\nnext = suivant\n");
  Engine();
  EXPECT_EQ(Get("title"), "Fais cette teinte");
  EXPECT_EQ(Get("next"), "suivant");
  EXPECT_EQ(Table(SystemLanguage::French).size(), 2u);
}

TEST_F(LocalizationTest, PlaceholdersCallTheirFunctionsOrStayAsTheyAre) {
  WriteResource("French.txt",
                "known = Niveau {script=LevelNumber} sur {script=LevelNumber}\n"
                "unknown = {script=NoSuchFunction}!\n"
                "empty = {script=}\n");
  // Registering works before the engine is started, and the function is called when a text is
  // looked up, not when the table is read.
  LocalizationUtils::Register("LevelNumber", [] { return std::string("7"); });
  Engine();
  EXPECT_EQ(Get("known"), "Niveau 7 sur 7");
  EXPECT_EQ(Get("unknown"), "{script=NoSuchFunction}!");
  EXPECT_EQ(Get("empty"), "{script=}");
  // The same key gives another text right after this, without a reload, so resolved texts must not
  // be cached.
  LocalizationUtils::Unregister("LevelNumber");
  EXPECT_EQ(Get("known"), "Niveau {script=LevelNumber} sur {script=LevelNumber}");
}

TEST_F(LocalizationTest, PlaceholdersAreMatchedAsTheirPatternSays) {
  // The shortest name of at least one character, up to the next "}", on one line.
  const std::pair<const char*, const char*> cases[] = {
      {"{script=a}", "A"},
      {"x{script=a}y{script=a}z", "xAyAz"},
      {"{script=a}{script=b}", "A{script=b}"},
      {"{script=}a}", "B"},                          // the name "}a"
      {"{script={script=a}", "{script={script=a}"},  // the name "{script=a"
      {"{script=a", "{script=a"},
      {"{script=a\r}", "{script=a\r}"},
      {"{script=", "{script="},
      {"{{script=a}}", "{A}"},
  };
  // Each case becomes one table line with the keys k0, k1 and so on. A line feed inside a
  // placeholder cannot be tried this way, since it would end the line; the carriage return stands
  // in for the line breaks that stop a match.
  std::string table;
  for (size_t i = 0; i < std::size(cases); ++i) table += "k" + std::to_string(i) + " = " + cases[i].first + "\n";
  WriteResource("French.txt", table);
  LocalizationUtils::Register("a", [] { return std::string("A"); });
  // A name has at least one character, so in "{script=}a}" the first "}" is taken as the start of
  // the name and the second closes it, which gives "}a". Only "a" and "}a" are registered, so
  // "{script=b}" and "{script={script=a}" come back whole; the latter's inner part is not tried
  // again.
  LocalizationUtils::Register("}a", [] { return std::string("B"); });
  Engine();
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Get("k" + std::to_string(i)), cases[i].second) << i;
  LocalizationUtils::Unregister("a");
  LocalizationUtils::Unregister("}a");
}

// A placeholder with a long name overflowed the stack inside the regex
// engine; escaped line breaks were replaced one by one, each moving the rest
// of the text (a 2 MB value took more than a minute).
TEST_F(LocalizationTest, LongValuesAreResolvedInOnePass) {
  // 2 << 20 is 2,097,152 characters.
  constexpr size_t kLength = 2 << 20;
  const std::string longName = "{script=" + std::string(kLength, 'x') + "}";
  std::string escapes;
  // Each escape is two characters, so half of kLength of them makes a value of the full 2 MB,
  // which resolves to 1,048,576 line feeds.
  for (size_t i = 0; i < kLength / 2; ++i) escapes += "\\n";
  WriteResource("French.txt", "name = " + longName + "\nlines = " + escapes + "\n");
  Engine();
  // The lookups run in a child process, so a stack overflow or an endless run ends the child and
  // fails this one test, not the whole test program.
  EXPECT_TRUE(testing_support::EndsInChild(
      [&] {
        // A failed EXPECT in the child would not reach the parent's results, so the exit code
        // carries the outcome: 1 for the placeholder, 2 for the line breaks.
        if (Get("name") != longName) std::_Exit(1);
        if (Get("lines") != std::string(kLength / 2, '\n')) std::_Exit(2);
      },
      std::chrono::seconds(60)));
}

TEST_F(LocalizationTest, EscapedLineBreaksAreTurnedAfterThePlaceholdersFunctionsRan) {
  WriteResource("French.txt", "greeting = {script=TwoLines}\\n{script=TwoLines}\n");
  // The function returns a backslash and an n, not a line feed. If escapes were turned before the
  // placeholders were filled in, these two characters would show in the text.
  LocalizationUtils::Register("TwoLines", [] { return std::string("one\\ntwo"); });
  Engine();
  EXPECT_EQ(Get("greeting"), "one\ntwo\none\ntwo") << "the function's own escapes become line feeds too";
  LocalizationUtils::Unregister("TwoLines");
}

TEST_F(LocalizationTest, AMissingTableGivesKeysSilently) {
  Engine();
  EXPECT_EQ(Get("title"), "title");
  // The language still has an entry, only an empty one; without it at() would throw. There is no
  // English table here either, so French stays the language and no fallback is reported.
  EXPECT_TRUE(LocalizationMgr::Instance()->m_localizationMap.at(SystemLanguage::French).empty());
  EXPECT_EQ(log_.Count(LogLevel::Error) + log_.Count(LogLevel::Warning), 0u);
}

TEST_F(LocalizationTest, TheDeviceLanguageHoldsUntilAChoiceWhichTheNextStartLoads) {
  WriteResource("French.txt", "title = Fais cette teinte\n");
  WriteResource("German.txt", "title = Mach diesen Farbton\n");
  Engine();
  EXPECT_EQ(LanguageSettings::Language(), SystemLanguage::French);
  EXPECT_FALSE(Engine().GetSettings().HasKey(LanguageSettings::SAVEKEY));  // nothing stored by reading
  EXPECT_EQ(Get("title"), "Fais cette teinte");

  // Choosing a language stores its name and switches lookups to it, but loads no table.
  LanguageSettings::SetLanguage(SystemLanguage::German);
  EXPECT_EQ(Engine().GetSettings().GetString(LanguageSettings::SAVEKEY), "German");
  EXPECT_EQ(Get("title"), "title");  // no German table in this run

  // The user folder outlives the engine, so the new one finds the stored "German", which now
  // outranks the device's French.
  RestartEngine();
  EXPECT_EQ(LanguageSettings::Language(), SystemLanguage::German);
  EXPECT_EQ(Get("title"), "Mach diesen Farbton");
}

TEST_F(LocalizationTest, ReloadingShowsAChosenLanguageAtOnce) {
  WriteResource("French.txt", "title = Fais cette teinte\n");
  WriteResource("Japanese.txt", "title = この色を作って\n");
  Engine();
  int refreshes = 0;
  // The address of the counter identifies the listener, and Remove below needs the same one. The
  // lambda refers to a local variable, so it has to be removed before that variable is gone.
  LocalizationMgr::Instance()->OnUpdateLocalization.Add(&refreshes, [&refreshes] { ++refreshes; });
  LanguageSettings::SetLanguage(SystemLanguage::Japanese);
  LocalizationMgr::Instance()->ReloadLocalization();
  EXPECT_EQ(Get("title"), "この色を作って");
  // One call for the reload; SetLanguage does not notify listeners by itself.
  EXPECT_EQ(refreshes, 1);
  LocalizationMgr::Instance()->OnUpdateLocalization.Remove(&refreshes);
  LocalizationMgr::Instance()->ReloadLocalization();
  EXPECT_EQ(refreshes, 1);
}

TEST_F(LocalizationTest, AStoredValueThatIsNoLanguageIsReportedOnceAndTheDeviceLanguageUsed) {
  WriteResource("French.txt", "title = Fais cette teinte\n");
  {
    // The store lives in its own block so that it is gone before the engine opens the same
    // settings file.
    SettingsStore store(UserFolder() / "data" / "settings.json");
    store.SetString(LanguageSettings::SAVEKEY, "Klingon");
  }
  Engine();
  Log::SetConsoleEnabled(false);
  EXPECT_EQ(LanguageSettings::Language(), SystemLanguage::French);
  // Asked twice on purpose: the error count below must stay at one.
  EXPECT_EQ(LanguageSettings::Language(), SystemLanguage::French);
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(Get("title"), "Fais cette teinte");
  EXPECT_EQ(log_.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "\"Klingon\" is not a language name"));
}

// A language the game has no texts in showed every text as its key, at
// every start, until the settings were removed by hand.
TEST_F(LocalizationTest, ALanguageWithoutATableFallsBackToEnglishWithAMessage) {
  WriteResource("English.txt", "title = Make this shade\n");
  {
    SettingsStore store(UserFolder() / "data" / "settings.json");
    // Unlike "Klingon" above, this is a language name the setting accepts; it just has no table.
    store.SetString(LanguageSettings::SAVEKEY, "Afrikaans");
  }
  Engine();
  EXPECT_EQ(LanguageSettings::Language(), SystemLanguage::English);
  EXPECT_EQ(Get("title"), "Make this shade");
  EXPECT_TRUE(
      log_.Contains(LogLevel::Warning, "the game has no texts in Afrikaans (no table 'Afrikaans'); using English"));
  EXPECT_EQ(Engine().GetSettings().GetString(LanguageSettings::SAVEKEY), "Afrikaans") << "the choice is kept";

  // The device's language alike (it speaks French here).
  Engine().GetSettings().DeleteKey(LanguageSettings::SAVEKEY);
  // With the stored choice deleted, this start takes French from LANG, for which there is no table
  // either.
  RestartEngine();
  EXPECT_EQ(LanguageSettings::Language(), SystemLanguage::English);
  EXPECT_EQ(Get("title"), "Make this shade");
}

// Adds a stage with seven localised elements. Own and Flag are views that are the text or image
// themselves; the other five have the view as a second component beside a plain Text or Image.
// Table, picture and stage must be on disk before Engine() is called at the end of the
// constructor.
class LocalizationViewTest : public LocalizationTest {
 protected:
  LocalizationViewTest() {
    WriteResource("French.txt",
                  "hello = Bonjour\n"
                  "flag = flags/fr\n"
                  "blank = \n");
    // 24 by 12 differs from the 100 by 100 of the elements, so a reset to the native size can be
    // told from an untouched one.
    auto* texture = New<Texture2D>(24, 12);
    SavePNG(*texture, Assets() / "resources" / "flags" / "fr.png");
    WriteStage("Views", R"({"objects": [{"name": "UI", "components": [{"type": "Canvas",
        "referenceResolution": [720, 1280]}], "children": [
      {"name": "Own", "components": [{"type": "RectTransform"}, {"type": "Text_Localization", "text": "authored",
        "LocalizationKey": "hello"}]},
      {"name": "Beside", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "authored"},
        {"type": "Localization_View_Text", "LocalizationKey": "hello"}]},
      {"name": "Missing", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "authored"},
        {"type": "Localization_View_Text", "LocalizationKey": "not.in.table"}]},
      {"name": "Blank", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "authored"},
        {"type": "Localization_View_Text", "LocalizationKey": "blank"}]},
      {"name": "Flag", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
        {"type": "Image_Localization", "LocalizationKey": "flag", "ResetImageSize": true}]},
      {"name": "FlagBeside", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"},
        {"type": "Localization_View_Image", "LocalizationKey": "flag"}]},
      {"name": "NoSprite", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"},
        {"type": "Localization_View_Image", "LocalizationKey": "hello", "ResetImageSize": true}]}]}]})");
    WriteBuildList(R"({"stages": ["Views"]})");
    Engine().GetStages().Load("Views");
  }
  template <class T>
  static T* Find(const char* name) {
    // Nothing is checked for null, so a name that is not in the stage crashes here. Asking for
    // Text or Image also finds the localised types derived from them.
    return SceneObject::Find(name)->GetComponent<T>();
  }
};

TEST_F(LocalizationViewTest, ViewsApplyTheirKeysWhenEnabled) {
  EXPECT_EQ(Find<Text>("Own")->GetText(), "Bonjour");
  EXPECT_EQ(Find<Text>("Beside")->GetText(), "Bonjour");
  EXPECT_EQ(Find<Text>("Missing")->GetText(), "not.in.table");  // a missing key is shown as itself
  EXPECT_EQ(Find<Text>("Blank")->GetText(), "authored");        // an empty value changes nothing

  auto* flag = Find<Image_Localization>("Flag");
  ASSERT_NE(flag->GetSprite(), nullptr);
  EXPECT_EQ(flag->GetRectTransform()->SizeDelta(), (Vector2{24, 12}));  // its native size
  auto* beside = Find<Image>("FlagBeside");
  ASSERT_NE(beside->GetSprite(), nullptr);
  EXPECT_EQ(beside->GetRectTransform()->SizeDelta(), (Vector2{100, 100}));  // without ResetImageSize
  // The key resolves to "Bonjour", which names no picture. Without a sprite there is no native
  // size to take, so the element keeps its size although ResetImageSize is set.
  auto* noSprite = Find<Image>("NoSprite");
  EXPECT_EQ(noSprite->GetSprite(), nullptr);
  EXPECT_EQ(noSprite->GetRectTransform()->SizeDelta(), (Vector2{100, 100}));
}

TEST_F(LocalizationViewTest, StartedViewsListenAndDestroyedOnesStop) {
  LocalizationEvent& update = LocalizationMgr::Instance()->OnUpdateLocalization;
  // Loading the stage has already enabled the views and applied their keys; they subscribe only
  // when they start, which takes a frame.
  EXPECT_EQ(update.Count(), 0u);  // nothing listens before the views start
  Frames(1);
  EXPECT_EQ(update.Count(), 7u);

  Find<Text>("Own")->SetText("changed");
  Find<Text>("Beside")->SetText("changed");
  Find<Image>("FlagBeside")->SetSprite(nullptr);
  // Raising the event by hand makes the views look their keys up again without reading any table.
  update.Invoke();
  EXPECT_EQ(Find<Text>("Own")->GetText(), "Bonjour");
  EXPECT_EQ(Find<Text>("Beside")->GetText(), "Bonjour");
  EXPECT_NE(Find<Image>("FlagBeside")->GetSprite(), nullptr);

  // Disabling re-applies the key for the view that is the element itself only.
  auto* own = Find<Text>("Own");
  auto* text = Find<Text>("Beside");
  own->SetText("changed");
  text->SetText("changed");
  own->GetSceneObject()->SetActive(false);
  text->GetSceneObject()->SetActive(false);
  EXPECT_EQ(own->GetText(), "Bonjour");
  EXPECT_EQ(text->GetText(), "changed");

  // Destruction takes effect at the end of the frame, so a frame has to run before counting. Own
  // and Beside are inactive by now and must unsubscribe all the same.
  Object::Destroy(SceneObject::Find("UI"));
  Frames(1);
  EXPECT_EQ(update.Count(), 0u);
}

}  // namespace
