// The common option --lang: it makes the language the player's choice, and
// the next start without the option shows the stages in it.
#include "app/app_options.h"

#include "libs/services/localization/language_settings.h"

#include "platform/scene/engine.h"
#include "platform/scene/stages.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/storage.h"
#include "platform/ui/ui.h"

#include "support/engine_fixture.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>

namespace {

// Runs the option through a whole snapshot, then reads what that run left in a temporary user
// folder. The first test follows an accepted choice from the settings file into a second start on
// the same folder, whose options name no language, and then gives a name that is no language. The
// second gives a real language without texts and looks for the absence of both picture and stored
// key. The user folder is all that links one start to the next.
TEST(LanguageOptionTest, TheChosenLanguageIsKeptAndTheNextStartShowsIt) {
  const auto user = testing_support::MakeTempFolder("lipstick-lang");
  testing_support::ScopedVariable video("SDL_VIDEODRIVER", "offscreen");
  // Without this, a machine set to French could pass the check on the label with nothing stored.
  testing_support::ScopedVariable lcAll("LC_ALL", "en_GB.UTF-8");  // the device speaks English
  app::AppOptions options;
  options.userFolder = user;
  options.language = "French";
  options.stage = "0";
  options.frames = 2;
  options.out = user / "french.png";
  ASSERT_EQ(app::RunSnapshot(options), 0);
  EXPECT_TRUE(platform::Files::Exists(options.out));
  {
    // The block closes this store before the engine below opens the same user folder.
    platform::SettingsStore store(user / "data" / "settings.json");
    EXPECT_EQ(store.GetString(LanguageSettings::SAVEKEY), "French");
  }

  app::AppOptions nextStart;
  nextStart.userFolder = user;
  platform::Engine engine(app::EngineOptionsFor(nextStart));
  app::ApplyLanguage(nextStart);
  engine.GetStages().Load(0);
  engine.RunFrames(1, 1.0f / 60);
  EXPECT_EQ(platform::SceneObject::Find("TargetLabel")->GetComponent<platform::Text>()->GetText(), "Crée cette teinte");

  platform::LogCapture log;
  // The error is expected, so the console stays quiet; the capture still receives it.
  platform::Log::SetConsoleEnabled(false);
  app::AppOptions unknown;
  unknown.language = "Klingon";
  app::ApplyLanguage(unknown);
  platform::Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "--lang: 'Klingon' is not a language name"));
  // An unknown name leaves the language in force as it was: French, from the stored choice.
  EXPECT_EQ(LanguageSettings::Language(), platform::SystemLanguage::French);

  std::error_code ignored;
  // The engine is still alive here, so a file that cannot be deleted must not fail the test; the
  // error code keeps remove_all from throwing.
  std::filesystem::remove_all(user, ignored);
}

// A language the game has no texts in was taken and stored, and every later
// start showed the texts' keys.
TEST(LanguageOptionTest, ALanguageWithoutTextsIsRefusedAndNotStored) {
  const auto user = testing_support::MakeTempFolder("lipstick-lang");
  testing_support::ScopedVariable video("SDL_VIDEODRIVER", "offscreen");
  platform::LogCapture log;
  platform::Log::SetConsoleEnabled(false);
  app::AppOptions options;
  options.userFolder = user;
  options.language = "Afrikaans";
  options.stage = "0";
  options.out = user / "afrikaans.png";
  EXPECT_EQ(app::RunSnapshot(options), 2);
  platform::Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                           "--lang: the game has no texts in Afrikaans (no table 'Afrikaans' in the resource folder)"));
  EXPECT_FALSE(platform::Files::Exists(options.out));
  // A store opened afresh shows what reached the disk, not what the run held in memory.
  platform::SettingsStore store(user / "data" / "settings.json");
  EXPECT_FALSE(store.HasKey(LanguageSettings::SAVEKEY));
  std::error_code ignored;
  std::filesystem::remove_all(user, ignored);
}

}  // namespace
