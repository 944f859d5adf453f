// The game's own stages and assets changed as a hostile author or modder
// would: references in a cycle, fields a routine waits on that never let it
// end, a photo rectangle off the screen, a second plate. Each level still
// starts, each problem is logged at load naming the file or stage and the
// field, and every wait of the level flow comes to an end.
#include "app/demo.h"

#include "game/level_ui.h"
#include "game/plate_control.h"

#include "platform/scene/engine.h"
#include "platform/scene/stages.h"

#include "support/damaged_assets.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace platform;

class HostileContentTest : public ::testing::Test {
 protected:
  HostileContentTest() {
    Log::SetConsoleEnabled(false);
    assets_.emplace();
  }
  ~HostileContentTest() override {
    Stop();
    Log::SetConsoleEnabled(true);
  }

  // A fresh copy of the game's assets, without an engine on it.
  testing_support::DamagedAssets& FreshAssets() {
    Stop();
    assets_.emplace();
    return *assets_;
  }
  void Stop() {
    player_.reset();
    engine_.reset();
  }

  // Makes the engine on the changed copy and starts the first level.
  void StartFirstLevel() {
    engine_ = assets_->MakeEngine();
    player_ = std::make_unique<app::LevelPlayer>(*engine_);
    engine_->GetStages().Load(0);
    ASSERT_EQ(engine_->GetStages().ActiveName(), "Level1");
  }
  // Plays the first level with its recipe; true when it reaches the next stage.
  bool PlayFirstLevel() {
    StartFirstLevel();
    app::DemoLevelReport report;
    return app::PlayLevel(*engine_, report, {}) && engine_->GetStages().ActiveName() == "Level2";
  }
  bool Logged(LogLevel level, const std::string& text) const { return log_.Contains(level, text); }

  std::optional<testing_support::DamagedAssets> assets_;
  LogCapture log_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<app::LevelPlayer> player_;
};

// This ended every command that loads a level with a stack overflow.
TEST_F(HostileContentTest, DebugSettingsWhoseModuleListNamesThemselvesLoadWithoutThatModule) {
  assets_->Replace("resources/debug/debug_settings.asset.json", "debug/common_debug_data", "debug/debug_settings");
  EXPECT_TRUE(PlayFirstLevel());
  EXPECT_TRUE(Logged(LogLevel::Error, "the references 'debug/debug_settings' -> 'debug/debug_settings' come back"));
}

// Each of these left the level flow waiting for ever: the demo stopped at
// its frame cap, and a player would have been stuck.
TEST_F(HostileContentTest, FieldsTheLevelFlowWaitsOnAreBoundedAtLoadAndItsWaitsEnd) {
  struct Case {
    const char* what;
    const char* file;
    const char* from;  // nullptr: the whole file becomes `to`
    const char* to;
    LogLevel level;
    const char* logged;
  };
  const Case cases[] = {
      {"a count-up speed of 0", "stages/Level1.json", "\"speed\": 60", "\"speed\": 0", LogLevel::Warning,
       "speed: 0 is outside 10..100000; using 10"},
      {"a count-up speed below 0", "stages/Level1.json", "\"speed\": 60", "\"speed\": -5", LogLevel::Warning,
       "speed: -5 is outside 10..100000; using 10"},
      {"a lip clip with no curves (length 0)", "resources/anim/tumokouhong.anim.json", nullptr,
       R"({"wrapMode": "Once"})", LogLevel::Warning, nullptr},
      {"a lip clip of 3e38 s", "resources/anim/tumokouhong.anim.json", "\"length\": 3.0", "\"length\": 3e38",
       LogLevel::Warning, "length: the clip lasts 3e+38 s, longer than 3600 s; it ends at 3600 s"},
      {"a success animation that does not move", "resources/anim/settlement.controller.json",
       "\"name\": \"SettlementSuccessful\"", "\"name\": \"SettlementSuccessful\", \"speed\": 0", LogLevel::Error,
       "GameControl on 'GameControl': settlement.m_Animator: waited 30 s for the state SettlementSuccessful or "
       "SettlementFailure to end; going on without it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.from != nullptr) {
      FreshAssets().Replace(c.file, c.from, c.to);
    } else {
      FreshAssets().Write(c.file, c.to);
    }
    log_.Clear();
    EXPECT_TRUE(PlayFirstLevel()) << "the level reaches the next one within the demo's frame cap";
    if (c.logged != nullptr) {
      EXPECT_TRUE(Logged(c.level, c.logged));
    }
  }
}

// The photo of an off-screen rectangle was all black, and the demo said
// "all seven levels won".
TEST_F(HostileContentTest, APhotoRectangleOffTheScreenIsALoadErrorNamingTheStageAndField) {
  assets_->Replace("stages/Level1.json", "\"WHUV\": [", "\"WHUV\": [520, 520, 5000, 380], \"authoredWHUV\": [");
  StartFirstLevel();
  EXPECT_TRUE(Logged(LogLevel::Error, "Level1.json: at /objects/"));
  EXPECT_TRUE(Logged(LogLevel::Error,
                     "WHUV: the photo's rectangle (520 x 520 at 5000, 380) is not within the 720 x 1280 screen"));

  app::AppOptions options;
  options.assetsFolder = assets_->Folder();
  options.userFolder = assets_->UserFolder();
  options.out = assets_->UserFolder() / "demo";
  options.screenWidth = 180;
  options.screenHeight = 320;
  Stop();
  EXPECT_EQ(app::RunDemo(options), 1) << "a level with a load error is no success";
}

TEST_F(HostileContentTest, ASecondPlateInAStageKeepsTheFirstOnesTargetAndSaysSo) {
  // A copy of the plate's component on the plate's scene object of another name.
  assets_->Replace("stages/Level1.json", "\"m_needColorThisLevel\": [",
                   "\"m_needColorThisLevel\": [1, 2, 3]}, {\"type\": \"PlateControl\", \"m_needColorThisLevel\": [");
  StartFirstLevel();
  player_->Frame();
  EXPECT_EQ(PlateControl::needColor(), (Color32{1, 2, 3, 255}));
  EXPECT_TRUE(Logged(LogLevel::Error,
                     "Level1: PlateControl on 'Plate': m_needColorThisLevel: the stage has another "
                     "PlateControl, on 'Plate'; its target stays"));
}

}  // namespace
