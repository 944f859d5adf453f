// The level flow on the real level stages: a level played through pointer
// events to the next stage load, and the end-of-level edge cases (a score
// equal to the win percentage, the wrap after the seventh level, the A key,
// a second press of the finish button).
#include "app/demo.h"

#include "game/game_control.h"
#include "game/game_sounds.h"
#include "game/level_ui.h"
#include "game/plate_control.h"
#include "game/screenshot.h"
#include "game/settlement.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"
#include "platform/scene/stages.h"
#include "platform/ui/ui.h"

#include "services/sound/sound_manager_player.h"

#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

namespace {

using namespace platform;

// A headless engine on the game's own assets folder.
class LevelFlowTest : public ::testing::Test {
 protected:
  LevelFlowTest() { LevelUI::level = 0; }
  ~LevelFlowTest() override {
    engine_.reset();
    LevelUI::level = 0;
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

// Records, every frame after the routines, which of the game's sounds play.
class SoundWatcher : public Behaviour {
  LIPSTICK_OBJECT(SoundWatcher, Behaviour)

 public:
  std::set<std::string> heard;
  void LateUpdate() override {
    SoundManagerPlayer* sounds = SoundManagerPlayer::Instance();
    for (const char* path : {GameSounds::kTap, GameSounds::kPickUp, GameSounds::kRelease, GameSounds::kPaintLoop,
                             GameSounds::kCommit, GameSounds::kCountTick, GameSounds::kWin, GameSounds::kLose})
      if (sounds->IsPlaying(path, SoundType::SFX)) heard.insert(path);
    if (sounds->IsPlaying(GameSounds::kMusic, SoundType::BGM)) heard.insert(GameSounds::kMusic);
  }
};
LIPSTICK_REGISTER(SoundWatcher, "Tests.SoundWatcher");

SoundWatcher* WatchSounds() {
  SceneObject* object = SceneObject::Create("watcher");
  SceneObject::DontDestroyOnLoad(object);
  return object->AddComponent<SoundWatcher>();
}

TEST_F(LevelFlowTest, TheTapSoundsInTheMixWhenTheFinishButtonIsPressed) {
  StartLevel(0);
  SoundManagerPlayer* sounds = SoundManagerPlayer::Instance();
  sounds->StopAllSoundsOnLayer(SoundType::BGM);  // the music would cover the tap
  player_.Frame();
  constexpr int kRate = 22050;  // the clips' own rate: one clip frame per mixed frame
  std::vector<float> mixed(512);
  AudioEngine::Current().Mix(mixed, kRate);
  EXPECT_EQ(*std::max_element(mixed.begin(), mixed.end()), 0.0f);

  const Rect rect = SceneObject::Find("FinishButton")->GetComponent<RectTransform>()->GetScreenRect();
  Input::Queue(InputEvent::PointerDown({rect.x + rect.width / 2, rect.y + rect.height / 2}));
  player_.Frame();
  ASSERT_TRUE(sounds->IsPlaying(GameSounds::kTap, SoundType::SFX));

  // The tap's own samples, a frame (367.5 clip frames) in, at the effects group's gain.
  const AudioClip* tap = Resources::Current().Load<AudioClip>(GameSounds::kTap);
  ASSERT_NE(tap, nullptr);
  ASSERT_EQ(tap->Frequency(), kRate);
  const float gain = sounds->masterMixer->FindMatchingGroups("SFX").front()->Gain();
  AudioEngine::Current().Mix(mixed, kRate);
  float loudest = 0;
  for (size_t i = 0; i < mixed.size() / 2; ++i) {
    const float expected = (tap->Data()[367 + i] + tap->Data()[368 + i]) * 0.5f * gain;
    EXPECT_NEAR(mixed[2 * i], expected, 1e-4f) << i;
    EXPECT_EQ(mixed[2 * i + 1], mixed[2 * i]);
    loudest = std::max(loudest, std::fabs(mixed[2 * i]));
  }
  EXPECT_GT(loudest, 0.05f);
}

TEST_F(LevelFlowTest, AWonLevelIsHeardAtEachOfItsMoments) {
  engine_->GetStages().Load(0);
  SoundWatcher* watcher = WatchSounds();
  app::DemoLevelReport report;
  ASSERT_TRUE(app::PlayLevel(*engine_, report, {}));
  ASSERT_TRUE(report.won);
  EXPECT_EQ(watcher->heard, (std::set<std::string>{GameSounds::kMusic, GameSounds::kPickUp, GameSounds::kPaintLoop,
                                                   GameSounds::kRelease, GameSounds::kCommit, GameSounds::kTap,
                                                   GameSounds::kCountTick, GameSounds::kWin}));
  // The music goes on into the next level, on the same player.
  EXPECT_TRUE(SoundManagerPlayer::Instance()->IsPlaying(GameSounds::kMusic, SoundType::BGM));
}

TEST_F(LevelFlowTest, ALostLevelEndsWithTheLossSting) {
  StartLevel(0);
  PlateControl::oldColor({0, 0, 0, 255});
  SoundWatcher* watcher = WatchSounds();
  PressKey(Key::Space);
  ASSERT_TRUE(RunToNextLoad());
  EXPECT_TRUE(watcher->heard.contains(GameSounds::kLose));
  EXPECT_FALSE(watcher->heard.contains(GameSounds::kWin));
}

}  // namespace
