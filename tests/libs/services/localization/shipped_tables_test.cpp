// The shipped localisation tables and stages: every table reads without a
// bad line, every language has the keys English has, and every key a stage
// asks for is in the tables, so no player ever sees a bare key.
#include "libs/services/localization/language_settings.h"
#include "libs/services/localization/localization_mgr.h"

#include "support/engine_fixture.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/storage/storage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>

using namespace platform;

namespace {

// Checks the game's own assets by running its engine on them with a temporary user folder. Keys
// switches the running engine to a language and reloads, so each call replaces the language the
// call before it had set. The tables are compared with English, and the stage files are then
// searched against English alone, which is enough as long as the first test passes. A language is
// compared only if it is listed here.
const SystemLanguage kShipped[] = {SystemLanguage::English, SystemLanguage::French,   SystemLanguage::German,
                                   SystemLanguage::Spanish, SystemLanguage::Japanese, SystemLanguage::Hebrew};

class ShippedTablesTest : public ::testing::Test {
 protected:
  ShippedTablesTest() : user_(testing_support::MakeTempFolder("lipstick-tables")) {
    EngineOptions options = testing_support::GameEngineOptions(user_);
    engine_ = std::make_unique<Engine>(options);
  }
  // The engine goes first because it uses the folder. The overload with an error code keeps a
  // failed removal from throwing out of the destructor.
  ~ShippedTablesTest() override {
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(user_, ignored);
  }

  // The keys of the language's table, as the game reads it.
  static std::set<std::string> Keys(SystemLanguage language) {
    LanguageSettings::SetLanguage(language);
    LocalizationMgr::Instance()->ReloadLocalization();
    std::set<std::string> keys;
    // at() throws if the reload left no entry for this language, so a missing table cannot pass as
    // an empty one.
    for (const auto& [key, value] : LocalizationMgr::Instance()->m_localizationMap.at(language)) keys.insert(key);
    return keys;
  }

  // Declared before the engine so that it also captures what is logged while the engine starts and
  // stops.
  LogCapture log_;

 private:
  std::filesystem::path user_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(ShippedTablesTest, EveryLanguageReadsCleanlyWithTheKeysOfEnglish) {
  const std::set<std::string> english = Keys(SystemLanguage::English);
  ASSERT_FALSE(english.empty());
  for (const SystemLanguage language : kShipped) {
    SCOPED_TRACE(std::string(ToString(language)));
    // Sets are equal only if neither has a key the other lacks, so an extra key fails as a missing
    // one does.
    EXPECT_EQ(Keys(language), english);
  }
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u) << "a table has a bad or repeated line";
}

TEST_F(ShippedTablesTest, EveryKeyTheStagesAskForIsInTheTables) {
  const std::set<std::string> english = Keys(SystemLanguage::English);
  const std::filesystem::path stages = std::filesystem::path(LIPSTICK_ASSETS_DIR) / "stages";
  int asked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(stages)) {
    // This file lists the stages and is not one itself.
    if (entry.path().filename() == "build_list.json") continue;
    const auto text = Files::ReadText(entry.path());
    ASSERT_TRUE(text.has_value()) << entry.path();
    // Every "LocalizationKey" anywhere in the stage file.
    const nlohmann::json document = nlohmann::json::parse(*text);
    // Walks the document with its own stack instead of recursion. The pointers lead into document,
    // which must stay alive and unchanged during the walk.
    std::vector<const nlohmann::json*> open{&document};
    while (!open.empty()) {
      const nlohmann::json* node = open.back();
      open.pop_back();
      if (node->is_object()) {
        if (auto key = node->find("LocalizationKey"); key != node->end() && key->is_string()) {
          ++asked;
          EXPECT_TRUE(english.contains(key->get<std::string>()))
              << entry.path().filename() << " asks for " << *key << ", which no table has";
        }
      }
      // Iterating over an object gives its values, so objects and arrays are walked alike.
      if (node->is_structured())
        for (const auto& child : *node) open.push_back(&child);
    }
  }
  // Guards against a search that finds nothing and therefore passes.
  EXPECT_GT(asked, 0) << "the stages show no localised text";
}

}  // namespace
