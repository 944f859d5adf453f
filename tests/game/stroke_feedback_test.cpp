// A stroke shows that it counts: on a coloured plate the bar over the held
// lipstick fills tick by tick and is full, green, with a chime, exactly when
// the stroke reaches the commit point, not before; the pick-up and the
// release sound clearly apart; the brush pots sound like the lipsticks.
#include "app/check_levels.h"

#include "game/game_sounds.h"
#include "game/mix_rules.h"
#include "game/palette_brush_control.h"
#include "game/plate_control.h"
#include "game/stroke_feedback.h"
#include "game/tool_control.h"

#include "libs/services/sound/sound_manager_player.h"

#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"
#include "platform/scene/stages.h"
#include "platform/ui/ui.h"

#include "support/engine_fixture.h"
#include "support/pointer_steps.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

using testing_support::OnScreen;

// Plays the game's own stages in a real engine through pointer events, and compares what the
// player sees and hears with the tool's state. Load must come before PickUpOntoThePlate, because
// it works out the plate's place on the screen, which the pick-up drags to and the tests release
// at. Strokes then advance in frames of 1/60 s until a pointer-up ends them. The plate's colour is
// static state, so the lipstick tests set it themselves once the stage is loaded.
class StrokeFeedbackTest : public ::testing::Test {
 protected:
  StrokeFeedbackTest() {
    EngineOptions options = testing_support::GameEngineOptions(user_);
    engine_ = std::make_unique<Engine>(options);
  }
  ~StrokeFeedbackTest() override {
    // The engine must be gone before its user folder is deleted. The error_code overload keeps a
    // failed deletion from throwing out of the destructor.
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(user_, ignored);
  }

  void Frames(int n) { engine_->RunFrames(n, 1.0f / 60); }
  void Pointer(const InputEvent& event) { testing_support::StepPointer(*engine_, event); }
  // Picks the object up at its middle and takes it to the plate's middle.
  void PickUpOntoThePlate(const Transform& tool) {
    const Vector2 grip = OnScreen(tool.Position() + tool.Up() * 0.5f);
    Pointer(InputEvent::PointerDown(grip));
    Pointer(InputEvent::PointerMove(grip + Vector2{0, 20}));
    Pointer(InputEvent::PointerMove(plate_));
  }
  void Load(int level) {
    engine_->GetStages().Load(level);
    Frames(2);
    plate_ = OnScreen(app::StageComponents<PlateControl>().front()->GetTransform()->Position());
  }
  static bool Playing(const char* sound) { return SoundManagerPlayer::Instance()->IsPlaying(sound, SoundType::SFX); }

  std::filesystem::path user_ = testing_support::MakeTempFolder("lipstick-stroke");
  std::unique_ptr<Engine> engine_;
  Vector2 plate_;
};

TEST_F(StrokeFeedbackTest, OnAColouredPlateTheBarFillsAndChimesExactlyWhenTheStrokeCounts) {
  Load(0);
  // An empty plate takes the tool's colour however short the stroke, so a colour must lie on it
  // for the commit point to matter.
  PlateControl::oldColor({200, 120, 90, 255});
  ToolControl* tool = app::StageComponents<ToolControl>().front();
  const StrokeFeedback* feedback = app::StageComponents<StrokeFeedback>().front();
  PickUpOntoThePlate(*tool->GetTransform());
  ASSERT_TRUE(tool->Held());
  ASSERT_TRUE(feedback->progress->GetSceneObject()->ActiveInHierarchy());
  bool chimed = false;
  int framesToCount = 0;
  // The checks also run on the frame that first chimes, so both sides of the commit point are
  // seen: counts is false on the earlier frames and true on the last. The cap of 200 frames, a
  // little over 3 s, ends the loop when no chime comes.
  for (; framesToCount < 200 && !chimed; ++framesToCount) {
    Frames(1);
    chimed = Playing(GameSounds::kCommit);
    // Each touching tick takes one off proportion, which starts at 100. After 13 ticks it is 87
    // and the bar shows 13/26 = 0.5; 25 ticks fill it to 0.96 and do not count yet, 26 fill it and
    // do.
    const int ticks = MixRules::kStartProportion - static_cast<int>(tool->proportion);
    const float fill = feedback->progressFill->FillAmount();
    SCOPED_TRACE(ticks);
    // The chime, the full bar and the commit point come together.
    const bool counts = tool->proportion < static_cast<float>(MixRules::kCommitBelowProportion);
    EXPECT_EQ(chimed, counts);
    EXPECT_EQ(fill >= 1, counts);
    EXPECT_NEAR(fill, std::min(1.0f, static_cast<float>(ticks) / MixRules::kCommitTicks), 1e-5f);
    EXPECT_EQ(feedback->progressFill->GetColor() == feedback->countsColor, counts);
  }
  ASSERT_TRUE(chimed) << "the stroke never came to count";
  EXPECT_EQ(MixRules::kStartProportion - static_cast<int>(tool->proportion), MixRules::kCommitTicks);

  Frames(60);  // the chime has ended; the stroke goes on
  // Silence is required here, or the check after the release could not tell a second chime from
  // the first one still playing.
  ASSERT_FALSE(Playing(GameSounds::kCommit));
  const Color32 before = PlateControl::oldColor();
  Pointer(InputEvent::PointerUp(plate_));
  EXPECT_NE(PlateControl::oldColor().Packed(), before.Packed()) << "it committed";
  EXPECT_TRUE(Playing(GameSounds::kRelease));
  EXPECT_FALSE(Playing(GameSounds::kCommit)) << "it chimed once, when it came to count";
  EXPECT_FALSE(feedback->progress->GetSceneObject()->ActiveInHierarchy()) << "the bar goes with the stroke";
}

TEST_F(StrokeFeedbackTest, AShortStrokeOnAColouredPlateNeitherFillsItsBarNorChimes) {
  Load(0);
  PlateControl::oldColor({200, 120, 90, 255});
  ToolControl* tool = app::StageComponents<ToolControl>().front();
  const StrokeFeedback* feedback = app::StageComponents<StrokeFeedback>().front();
  PickUpOntoThePlate(*tool->GetTransform());
  // Half a second holds about nine ticks, the first at 0.1 s and then one every 0.05 s, so the bar
  // stands near 9/26.
  Frames(30);
  EXPECT_GT(feedback->progressFill->FillAmount(), 0.0f);
  EXPECT_LT(feedback->progressFill->FillAmount(), 1.0f);
  const Color32 before = PlateControl::oldColor();
  Pointer(InputEvent::PointerUp(plate_));
  EXPECT_EQ(PlateControl::oldColor().Packed(), before.Packed());
  EXPECT_FALSE(Playing(GameSounds::kCommit));
}

// The pitch of a clip, roughly: its zero crossings per second, halved.
double Pitch(const char* path) {
  const AudioClip* clip = Resources::Current().Load<AudioClip>(path);
  // A missing clip fails the test either way: as the release it stops at the assertion before the
  // division, as the pick-up it makes the ratio 0.
  if (clip == nullptr) return 0;
  int crossings = 0;
  for (size_t i = 1; i < clip->Data().size(); ++i)
    if ((clip->Data()[i - 1] < 0) != (clip->Data()[i] < 0)) ++crossings;
  // A wave crosses zero twice a cycle: 440 crossings in 22050 samples at 44100 a second are 220
  // cycles in 0.5 s, so 440 Hz. Each value counts as one step in time, which holds for a single
  // channel.
  return crossings / 2.0 / (static_cast<double>(clip->Data().size()) / clip->Frequency());
}

TEST_F(StrokeFeedbackTest, ThePickUpAndTheReleaseSoundClearlyApart) {
  const double up = Pitch(GameSounds::kPickUp), down = Pitch(GameSounds::kRelease);
  ASSERT_GT(down, 0);
  // A ratio above 2 puts the two sounds more than an octave apart.
  EXPECT_GT(up / down, 2.0) << "pick-up " << up << " Hz, release " << down << " Hz";
}

TEST_F(StrokeFeedbackTest, ABrushPotSoundsWhenPickedUpAndPutDownAndShowsWhereItPaints) {
  Load(2);  // level 3 has the Gloss pot
  PaletteBrushControl* pot = app::StageComponents<PaletteBrushControl>().front();
  PickUpOntoThePlate(*pot->GetTransform());
  ASSERT_TRUE(pot->Held());
  EXPECT_TRUE(Playing(GameSounds::kPickUp));
  Frames(20);
  EXPECT_NE(SceneObject::Find("AimMark"), nullptr);
  EXPECT_EQ(SceneObject::Find("StrokeProgress"), nullptr) << "a brush stroke always counts";
  Pointer(InputEvent::PointerUp(plate_));
  EXPECT_TRUE(Playing(GameSounds::kRelease));
  // With no commit point to pass during a brush stroke, the chime is expected at the release,
  // together with the release sound.
  EXPECT_TRUE(Playing(GameSounds::kCommit));
}

}  // namespace
