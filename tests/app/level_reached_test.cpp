// The level a player has reached is kept in the settings store when it
// changes, read back by the next start, and a stored value that is no level
// is passed over with a warning.
#include "app/level_reached.h"

#include "game/level_ui.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/storage/settings_store.h"

#include "support/damaged_assets.h"

#include <gtest/gtest.h>

namespace {

class LevelReachedTest : public ::testing::Test {
 protected:
  testing_support::DamagedAssets assets_;  // an undamaged copy
  platform::LogCapture log_;
};

TEST_F(LevelReachedTest, TheLevelIsKeptWhenItChangesAndReadByTheNextStart) {
  {
    const auto engine = assets_.MakeEngine();
    EXPECT_EQ(app::StoredLevelReached(), 0) << "nothing stored yet";
    app::KeepLevelReached(*engine);
    engine->Step(1.0f / 60);
    EXPECT_EQ(engine->GetSettings().GetInt(app::kLevelReachedKey), 1);
    LevelUI::SetLevel(3);
    engine->Step(1.0f / 60);
    EXPECT_EQ(engine->GetSettings().GetInt(app::kLevelReachedKey), 4);
  }
  const auto next = assets_.MakeEngine();
  EXPECT_EQ(app::StoredLevelReached(), 4);
}

TEST_F(LevelReachedTest, AStoredValueThatIsNoLevelIsPassedOver) {
  const auto engine = assets_.MakeEngine();
  platform::SettingsStore& store = engine->GetSettings();
  for (const int level : {0, LevelUI::kLevelCount + 1, -3}) {
    store.SetInt(app::kLevelReachedKey, level);
    log_.Clear();
    EXPECT_EQ(app::StoredLevelReached(), 0) << level;
    EXPECT_TRUE(log_.Contains(platform::LogLevel::Warning, app::kLevelReachedKey)) << level;
  }
  store.SetString(app::kLevelReachedKey, "seven");
  EXPECT_EQ(app::StoredLevelReached(), 0);
  store.SetInt(app::kLevelReachedKey, LevelUI::kLevelCount);
  EXPECT_EQ(app::StoredLevelReached(), LevelUI::kLevelCount);
}

}  // namespace
