// The game's localised content: every table holds every key the stages use,
// every text can be drawn without a missing-glyph box, and the test stage's
// language control switches the stage's texts at once and for later starts.
#include "game/language_switch.h"
#include "game/play_feedback.h"

#include "libs/services/localization/language_settings.h"
#include "libs/services/localization/localization_mgr.h"

#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"
#include "platform/scene/stages.h"
#include "platform/storage/storage.h"
#include "platform/ui/font.h"
#include "platform/ui/ui.h"

#include "support/engine_fixture.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

using namespace platform;

namespace {

const char* const kLanguages[] = {"English", "French", "German", "Spanish", "Japanese", "Hebrew"};

class LocalisedContentTest : public ::testing::Test {
 protected:
  // The members below are initialised before this body runs, so the environment variables and the
  // user folder are in place when the engine is made.
  LocalisedContentTest() { Restart(); }
  // The engine goes before its user folder, and the error_code overload reports a failed removal
  // instead of throwing from the destructor.
  ~LocalisedContentTest() override {
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(user_, ignored);
  }
  // Destroys the old engine first, since assigning the new one alone would have both alive at
  // once. The user folder stays the same, so settings saved there can reach the next engine.
  void Restart() {
    engine_.reset();
    EngineOptions options = testing_support::GameEngineOptions(user_);
    engine_ = std::make_unique<platform::Engine>(options);
  }
  // Leaves the language switched for the caller. The reload must follow SetLanguage so that it
  // works on the language asked for, and at() throws if the map has no table for it.
  static const LocalizationMgr::Table& TableOf(SystemLanguage language) {
    LocalizationMgr::Instance();  // made with the current language's table
    LanguageSettings::SetLanguage(language);
    LocalizationMgr::Instance()->ReloadLocalization();
    return LocalizationMgr::Instance()->m_localizationMap.at(language);
  }
  // Every localisation key of the stages.
  static std::set<std::string> StageKeys() {
    std::set<std::string> keys;
    for (const auto& file : Files::ListFiles(std::filesystem::path(LIPSTICK_ASSETS_DIR) / "stages", ".json")) {
      const auto text = Files::ReadText(file);
      const auto stage = nlohmann::json::parse(*text);
      // A std::function, because the lambda calls itself by name. An object with a key is still
      // searched, so keys nested below it count too.
      std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        if (node.is_object()) {
          if (auto key = node.find("LocalizationKey"); key != node.end()) keys.insert(key->get<std::string>());
          for (const auto& item : node.items()) walk(item.value());
        } else if (node.is_array()) {
          for (const auto& item : node) walk(item);
        }
      };
      walk(stage);
    }
    return keys;
  }

  testing_support::ScopedVariable video_{"SDL_VIDEODRIVER", "offscreen"};
  testing_support::ScopedVariable lcAll_{"LC_ALL", "en_US.UTF-8"};
  std::filesystem::path user_ = testing_support::MakeTempFolder("lipstick-content");
  std::unique_ptr<platform::Engine> engine_;
};

TEST_F(LocalisedContentTest, EveryTableHoldsTheStagesKeysInGlyphsTheFontsHave) {
  std::set<std::string> used = StageKeys();
  // Checked before the label key goes in, which would make the set non-empty even if no stage key
  // was found.
  ASSERT_FALSE(used.empty());
  used.insert(WinMark::kLabelKey);  // the game's code formats it
  Font* fonts[] = {Font::Get("DejaVuSans", 32), Font::Get("DejaVuSans-Bold", 32)};
  // Shows that HasGlyph can say no; if it accepted everything, the loop below would prove nothing.
  ASSERT_FALSE(fonts[0]->HasGlyph(0x13000));  // an Egyptian hieroglyph: neither font has it
  for (const char* name : kLanguages) {
    SCOPED_TRACE(name);
    const LocalizationMgr::Table& table = TableOf(*ParseSystemLanguage(name));
    std::set<std::string> keys;
    for (const auto& [key, value] : table) {
      keys.insert(key);
      // Looks up whole code points, not bytes: é is the two bytes C3 A9 but one lookup, U+00E9.
      // Both fonts must have it.
      for (const char32_t c : DecodeUtf8(value))
        for (Font* font : fonts) EXPECT_TRUE(font->HasGlyph(c)) << key << ": U+" << std::hex << static_cast<int>(c);
    }
    // Equality works both ways: it fails for a key the table lacks and for an extra one outside
    // the used set.
    EXPECT_EQ(keys, used);
  }
}

TEST_F(LocalisedContentTest, TheLanguageControlSwitchesTheTestStageAtOnceAndForTheNextStart) {
  engine_->GetStages().Load("SampleScene");
  engine_->RunFrames(2, 1.0f / 60);
  auto title = [] { return SceneObject::Find("Title")->GetComponent<Text>()->GetText(); };
  EXPECT_EQ(title(), "Test scene");

  const Rect rect = SceneObject::Find("LanguageButton")->GetComponent<RectTransform>()->GetScreenRect();
  const Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
  // Press and release are queued together and only one frame runs, so the checks below ask for the
  // new language and texts within that frame.
  Input::Queue(InputEvent::PointerDown(centre));
  Input::Queue(InputEvent::PointerUp(centre));
  engine_->RunFrames(1, 1.0f / 60);
  EXPECT_EQ(LanguageSettings::Language(), SystemLanguage::French);
  EXPECT_EQ(title(), "Scène de test");
  EXPECT_EQ(SceneObject::Find("LanguageButton")
                ->GetTransform()
                ->Find("Label")
                ->GetSceneObject()
                ->GetComponent<Text>()
                ->GetText(),
            "Langue : Français");

  // LC_ALL still names an English locale here, so the French title has to come from the choice
  // made before the restart.
  Restart();
  engine_->GetStages().Load("SampleScene");
  engine_->RunFrames(1, 1.0f / 60);
  EXPECT_EQ(title(), "Scène de test");
}

}  // namespace
