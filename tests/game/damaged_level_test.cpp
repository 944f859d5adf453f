// Level stages damaged as a careless author would: typos in material paths,
// a renamed main camera, a lip clip with another state name. The game never
// crashes; each problem is logged naming the stage, the object and the
// field, and the level goes on as far as it can.
#include "app/demo.h"

#include "game/game_control.h"
#include "game/level_ui.h"
#include "game/plate_control.h"
#include "game/settlement.h"
#include "game/tool_control.h"

#include "platform/input/input.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"
#include "platform/ui/ui.h"

#include "support/damaged_assets.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

class DamagedLevelTest : public ::testing::Test {
 protected:
  ~DamagedLevelTest() override {
    player_.reset();
    engine_.reset();
    Log::SetConsoleEnabled(true);
  }

  // Makes the engine on the damaged copy and loads the first level.
  void StartFirstLevel() {
    Log::SetConsoleEnabled(false);
    engine_ = assets_.MakeEngine();
    player_ = std::make_unique<app::LevelPlayer>(*engine_);
    engine_->GetStages().Load(0);
    ASSERT_EQ(engine_->GetStages().ActiveName(), "Level1");
    player_->Frame();
  }
  // Runs frames until the text is logged as an error; false if it never is.
  bool RunUntilLogged(const std::string& text, int frames) {
    for (int i = 0; i < frames && !log_.Contains(LogLevel::Error, text); ++i) player_->Frame();
    return log_.Contains(LogLevel::Error, text);
  }
  void PressSpace() {
    Input::Queue(InputEvent::KeyDown(Key::Space));
    player_->Frame();
    Input::Queue(InputEvent::KeyUp(Key::Space));
  }

  testing_support::DamagedAssets assets_;
  LogCapture log_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<app::LevelPlayer> player_;
};

// Both used to end the process: ToolControl::Start and SmearEvent::SetBrush
// copied a material that was not there.
TEST_F(DamagedLevelTest, TyposInTheHeadAndBrushMaterialPathsAreReportedAndTheLevelIsStillWon) {
  assets_.Replace("stages/Level1.json", "materials/lipstick_head", "materials/lipstick_haed");
  assets_.Replace("stages/Level1.json", "materials/applicator", "materials/aplicator");
  StartFirstLevel();
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "no Material at the resource path 'materials/lipstick_haed'"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error,
                            "Level1: ToolControl on 'Tool_Plum': head: the MeshRenderer of 'head' has no material"));
  const ToolControl* plum = SceneObject::Find("Tool_Plum")->GetComponent<ToolControl>();
  const Material* head = plum->head->GetComponent<MeshRenderer>()->GetMaterial();
  ASSERT_NE(head, nullptr) << "the head gets a plain material in the tool's colour";
  EXPECT_EQ(head->GetColor(), ToColor(plum->lipstickColor32));

  app::DemoLevelReport report;
  ASSERT_TRUE(app::PlayLevel(*engine_, report, {}));
  EXPECT_TRUE(report.won);
  EXPECT_EQ(engine_->GetStages().ActiveName(), "Level2");
  EXPECT_TRUE(log_.Contains(LogLevel::Error,
                            "Level1: SmearEvent on 'girl': brush: the MeshRenderer of 'brush' has no material"));
}

// The game code used the main camera unchecked: the demo's driver, a tool's
// drag and the end of the level.
TEST_F(DamagedLevelTest, ARenamedMainCameraStopsOnlyWhatNeedsIt) {
  assets_.Replace("stages/Level1.json", "\"Main Camera\"", "\"Main Camara\"");
  StartFirstLevel();
  const auto level = app::ReadActiveLevel();
  ASSERT_TRUE(level);
  EXPECT_FALSE(player_->PlayMove(*level, {0, 60, 40}));
  EXPECT_TRUE(
      log_.Contains(LogLevel::Error, "demo: move 0 of 'Level1' cannot be played: the stage has no main camera"));

  PlateControl::oldColor(PlateControl::needColor());
  PressSpace();
  EXPECT_TRUE(log_.Contains(LogLevel::Error,
                            "Level1: GameControl on 'GameControl': the main camera: there is none to move to the "
                            "character"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Level1: GameControl on 'GameControl', routine: no main camera to zoom"));
  // The photo and the result screen still come; the move to the reaction cannot.
  EXPECT_TRUE(RunUntilLogged("GameControl on 'GameControl', routine: no main camera to move to the reaction", 2000));
  EXPECT_NE(SceneObject::Find("GameControl")->GetComponent<GameControl>()->settlement->photo->GetSprite(), nullptr);
  const int loads = engine_->GetStages().LoadCount();
  for (int i = 0; i < 120; ++i) player_->Frame();
  EXPECT_EQ(engine_->GetStages().LoadCount(), loads) << "the level does not advance";
}

// A lip clip with another state name ended the process; now the tracking
// routine stops at its first step, and the demo reports the level as failed.
TEST_F(DamagedLevelTest, ALipClipWithAnotherStateNameStopsTheEndOfTheLevelAndFailsTheDemo) {
  // The state takes its name from the clip's file.
  assets_.Rename("resources/anim/tumokouhong.anim.json", "resources/anim/lips.anim.json");
  assets_.Replace("stages/Level1.json", "anim/tumokouhong", "anim/lips");
  StartFirstLevel();
  app::DemoLevelReport report;
  EXPECT_FALSE(app::PlayLevel(*engine_, report, {}));
  EXPECT_TRUE(log_.Contains(
      LogLevel::Error,
      "Level1: GameControl on 'GameControl', routine: smearAni: the animation has no state 'tumokouhong'"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "demo: stage 'Level1' did not end within"));
  EXPECT_EQ(engine_->GetStages().ActiveName(), "Level1");
}

}  // namespace
