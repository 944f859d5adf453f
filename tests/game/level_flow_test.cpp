// The level flow on the real level stages: a level played through pointer
// events to the next stage load, and the end-of-level edge cases (a score
// equal to the win percentage, the wrap after the seventh level, the A key,
// a second press of the finish button).
#include "app/demo.h"

#include "game/game_control.h"
#include "game/level_ads.h"
#include "game/level_ui.h"
#include "game/plate_control.h"
#include "game/screenshot.h"
#include "game/settlement.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"
#include "platform/sdk/publisher_sdk.h"
#include "platform/ui/ui.h"

#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace platform;

// A headless engine on the game's own assets folder.
class LevelFlowTest : public ::testing::Test {
 protected:
  LevelFlowTest() {
    LevelUI::level = 0;
    LevelAds::finishedLevels = 0;
  }
  ~LevelFlowTest() override {
    engine_.reset();
    LevelUI::level = 0;
    LevelAds::finishedLevels = 0;
    std::error_code ignored;
    std::filesystem::remove_all(user_, ignored);
  }

  // Loads the level (0-based) as the flow does and lets its components start.
  void StartLevel(int level) {
    LevelUI::level = level;
    engine_->GetStages().Load(level);
    player_.Frame();
  }
  // Runs frames until the next stage load; `each` sees every frame before it.
  bool RunToNextLoad(const std::function<void()>& each = [] {}) {
    const int loads = engine_->GetStages().LoadCount();
    for (int i = 0; i < app::LevelPlayer::kFrameCap; ++i) {
      player_.Frame();
      if (engine_->GetStages().LoadCount() > loads) return true;
      each();
    }
    return false;
  }
  void PressKey(Key key) {
    Input::Queue(InputEvent::KeyDown(key));
    player_.Frame();
    Input::Queue(InputEvent::KeyUp(key));
  }
  static GameControl* Control() { return SceneObject::Find("GameControl")->GetComponent<GameControl>(); }

  static std::unique_ptr<Engine> MakeEngine(const std::filesystem::path& user) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    EngineOptions options;
    options.assetsFolder = LIPSTICK_ASSETS_DIR;
    options.userFolder = user;
    options.clock = std::make_shared<ManualClock>();
    options.headless = true;
    return std::make_unique<Engine>(options);
  }

  std::filesystem::path user_ = testing_support::MakeTempFolder("lipstick-levels");
  std::unique_ptr<Engine> engine_ = MakeEngine(user_);
  app::LevelPlayer player_{*engine_};
};

TEST_F(LevelFlowTest, ALevelPlayedThroughPointerEventsIsWonAndTheNextLevelLoads) {
  engine_->GetStages().Load(0);
  const Vector4 photoRect = Control()->screenshot->WHUV;  // reference pixels, here the screen's own
  app::DemoLevelReport report;
  ASSERT_TRUE(app::PlayLevel(*engine_, report, {}));
  EXPECT_TRUE(report.won);
  EXPECT_GT(report.score, report.winPercentage);
  EXPECT_EQ(report.nextLevel, 2);
  EXPECT_EQ(LevelUI::level, 1);
  EXPECT_EQ(engine_->GetStages().ActiveName(), "Level2");
  EXPECT_EQ(report.photoWidth, static_cast<int>(photoRect.x));
  EXPECT_EQ(report.photoHeight, static_cast<int>(photoRect.y));
}

TEST_F(LevelFlowTest, AScoreEqualToTheWinPercentageIsALossThatReloadsTheSameLevel) {
  StartLevel(0);
  const Color32 target = PlateControl::needColor();
  // Channel differences summing to 300 score 99 - 30000 / 768 = 60, Level1's win percentage.
  PlateControl::oldColor({0, static_cast<std::uint8_t>(target.g + 70), target.b, 255});
  ASSERT_EQ(PlateControl::PercentageCompletion(), Control()->winPercentage);

  Ref<Animator> reaction(SceneObject::Find("girl")->GetComponent<Animator>());
  Ref<SceneObject> win(SceneObject::Find("win"));
  int value = 0;
  bool winShown = false;
  PressKey(Key::A);
  ASSERT_TRUE(RunToNextLoad([&] {
    if (reaction) value = reaction->GetInteger("value");
    if (win) winShown = winShown || win->ActiveSelf();
  }));
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(winShown);
  EXPECT_EQ(LevelUI::level, 0);
  EXPECT_EQ(engine_->GetStages().ActiveName(), "Level1");
}

TEST_F(LevelFlowTest, TheAKeySkipsTheLipApplicationAndWinningTheSeventhLevelWrapsToTheFirst) {
  StartLevel(6);
  PlateControl::oldColor(PlateControl::needColor());
  Ref<Animation> lips(Control()->smearAni);
  Ref<Settlement> settlement(Control()->settlement);
  bool lipsPlayed = false;
  bool resultShown = false;
  PressKey(Key::A);
  ASSERT_TRUE(RunToNextLoad([&] {
    if (lips) lipsPlayed = lipsPlayed || lips->IsPlaying();
    if (settlement) resultShown = resultShown || settlement->GetSceneObject()->ActiveSelf();
  }));
  EXPECT_FALSE(lipsPlayed);
  EXPECT_FALSE(resultShown);
  EXPECT_EQ(LevelUI::level, 0);
  EXPECT_EQ(engine_->GetStages().ActiveName(), "Level1");
  player_.Frame();
  player_.Frame();
  EXPECT_EQ(SceneObject::Find("LevelLabel")->GetComponent<Text>()->GetText(), "LEVEL1");
}

TEST_F(LevelFlowTest, TheFinishButtonHidesWithThePlayUiSoASecondPressFinishesNothing) {
  StartLevel(0);
  PlateControl::oldColor(PlateControl::needColor());
  const Rect rect = SceneObject::Find("FinishButton")->GetComponent<RectTransform>()->GetScreenRect();
  const Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
  player_.Click(centre);
  EXPECT_EQ(SceneObject::Find("sample"), nullptr) << "the play UI hides at the finish";
  player_.Click(centre);
  ASSERT_TRUE(RunToNextLoad());
  EXPECT_EQ(LevelUI::level, 1) << "one sequence, one step forward";
  EXPECT_EQ(engine_->GetStages().ActiveName(), "Level2");
}

TEST_F(LevelFlowTest, ASecondFinishWhileTheLevelEndsIsIgnored) {
  StartLevel(0);
  PlateControl::oldColor(PlateControl::needColor());
  PressKey(Key::Space);
  PressKey(Key::Space);
  PressKey(Key::A);
  ASSERT_TRUE(RunToNextLoad());
  EXPECT_EQ(LevelUI::level, 1) << "the level advances once";
  EXPECT_EQ(engine_->GetStages().ActiveName(), "Level2");
}

TEST_F(LevelFlowTest, TheBannerShowsFromTheLevelsStartAndAnInterstitialComesAfterEveryThirdLevel) {
  EXPECT_EQ(OrvoSdk::Config().interstitialLevelInterval, 3) << "the SDK settings asset says how often";
  for (const int finishedBefore : {0, 2, 5}) {
    SCOPED_TRACE("levels finished before: " + std::to_string(finishedBefore));
    LevelAds::finishedLevels = finishedBefore;
    StartLevel(0);
    player_.Frame();
    EXPECT_TRUE(OrvoBanners::IsShown());
    PressKey(Key::A);
    bool interstitial = false;
    ASSERT_TRUE(RunToNextLoad([&] { interstitial = interstitial || OrvoInterstitials::IsShowing(); }));
    EXPECT_FALSE(OrvoInterstitials::IsShowing()) << "the next stage loads once the ad has closed";
    EXPECT_EQ(interstitial, (finishedBefore + 1) % 3 == 0);
    EXPECT_EQ(LevelAds::finishedLevels, finishedBefore + 1);
  }
  PublisherSdkConfig config = OrvoSdk::Config();
  config.interstitialLevelInterval = 0;
  OrvoSdk::Configure(config);
  EXPECT_FALSE(LevelAds::InterstitialDue(3)) << "an interval of 0 turns them off";
  config.interstitialLevelInterval = 1;
  OrvoSdk::Configure(config);
  EXPECT_TRUE(LevelAds::InterstitialDue(1));
}

}  // namespace
