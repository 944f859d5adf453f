// The level flow on the real level stages: a level played through pointer
// events to the next stage load, and the end-of-level edge cases (a score
// equal to the win percentage, the wrap after the seventh level, the A key,
// a second press of the finish button).
#include "app/demo.h"

#include "game/game_control.h"
#include "game/game_sounds.h"
#include "game/game_state.h"
#include "game/held_tool.h"
#include "game/level_ads.h"
#include "game/level_ui.h"
#include "game/plate_control.h"
#include "game/play_feedback.h"
#include "game/screenshot.h"
#include "game/settlement.h"
#include "game/smear_event.h"
#include "game/tool_control.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/paint/paint.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"
#include "platform/scene/stages.h"
#include "platform/scene/time.h"
#include "platform/sdk/publisher_sdk.h"
#include "platform/ui/ui.h"

#include "libs/services/sound/sound_manager_player.h"

#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace {

using namespace platform;
using app::LevelInfo;

// A headless engine on the game's own assets folder.
class LevelFlowTest : public ::testing::Test {
 protected:
  // The frame length that the timing checks below count in; their tolerances of one or two frames
  // hold only while LevelPlayer::Frame() advances the time by this much.
  static constexpr double kFrame = 1.0 / 60;

  ~LevelFlowTest() override {
    // Members are destroyed after this body, so without the reset the engine would still be alive
    // while its user folder is deleted.
    engine_.reset();
    std::error_code ignored;
    // The overload with an error code reports a failed delete instead of throwing, and a throw out
    // of a destructor would end the whole test run.
    std::filesystem::remove_all(user_, ignored);
  }

  // Loads the level (0-based) as the flow does and lets its components start.
  void StartLevel(int level) {
    // The level number and the loaded stage are separate state. Both are set here so that they
    // agree, as the tests later compare LevelUI::Level() with the active stage.
    LevelUI::SetLevel(level);
    engine_->GetStages().Load(level);
    player_.Frame();
  }
  // Runs frames until the next stage load; `each` sees every frame before it.
  bool RunToNextLoad(const std::function<void()>& each = [] {}) {
    // Loads are counted rather than stage names compared, because a lost level loads the same
    // stage again.
    const int loads = engine_->GetStages().LoadCount();
    for (int i = 0; i < app::LevelPlayer::kFrameCap; ++i) {
      player_.Frame();
      // Tested before `each` runs, so the callback is not called in the frame that has already
      // brought in the next stage.
      if (engine_->GetStages().LoadCount() > loads) return true;
      each();
    }
    // The frame cap ran out. Callers assert on the result, so a level that hangs fails its test
    // instead of blocking the run.
    return false;
  }
  void PressKey(Key key) {
    Input::Queue(InputEvent::KeyDown(key));
    player_.Frame();
    // The release is only queued and is handled in whichever frame runs next. Two calls in a row
    // therefore put the first key's release and the second key's press into the same frame.
    Input::Queue(InputEvent::KeyUp(key));
  }
  // Looked up anew at each call, because a stage load replaces the object; a pointer kept from an
  // earlier level would be stale.
  static GameControl* Control() { return SceneObject::Find("GameControl")->GetComponent<GameControl>(); }

  static std::unique_ptr<Engine> MakeEngine(const std::filesystem::path& user) {
    EngineOptions options = testing_support::GameEngineOptions(user);
    return std::make_unique<Engine>(options);
  }

  // The order of these three members matters: they are initialised from top to bottom, the engine
  // needs the folder's path and the player needs the engine.
  std::filesystem::path user_ = testing_support::MakeTempFolder("lipstick-levels");
  std::unique_ptr<Engine> engine_ = MakeEngine(user_);
  app::LevelPlayer player_{*engine_};
};

TEST_F(LevelFlowTest, ALevelPlayedThroughPointerEventsIsWonAndTheNextLevelLoads) {
  engine_->GetStages().Load(0);
  // Copied by value before playing, since the component it comes from belongs to Level1, which is
  // gone once PlayLevel returns.
  const Vector4 photoRect = Control()->screenshot->WHUV;  // reference pixels, here the screen's own
  app::DemoLevelReport report;
  ASSERT_TRUE(app::PlayLevel(*engine_, report, {}));
  EXPECT_TRUE(report.won);
  EXPECT_GT(report.score, report.winPercentage);
  // The report counts levels from 1 and LevelUI from 0, so 2 here and 1 below are the same level.
  EXPECT_EQ(report.nextLevel, 2);
  EXPECT_EQ(LevelUI::Level(), 1);
  EXPECT_EQ(engine_->GetStages().ActiveName(), "Level2");
  EXPECT_EQ(report.photoWidth, static_cast<int>(photoRect.x));
  EXPECT_EQ(report.photoHeight, static_cast<int>(photoRect.y));
}

// Sets the mix off the target so that it scores exactly `score`.
void MixScoring(int score) {
  const Color32 target = PlateControl::needColor();
  // Walks green away from the target one step at a time and leaves the first mix with the wanted
  // score on the plate. Red and blue stay equal to the target, so green alone moves the score.
  // Steps go up while they fit and down after that: from green 250, off 5 gives 255 and off 6
  // gives 244.
  for (int off = 0; off <= 255; ++off) {
    const int g = target.g + off <= 255 ? target.g + off : target.g - off;
    PlateControl::oldColor({target.r, static_cast<std::uint8_t>(g), target.b, 255});
    if (PlateControl::PercentageCompletion() == score) return;
  }
  // FAIL returns from this helper only; the calling test is marked as failed but goes on.
  FAIL() << "no mix scores " << score;
}

bool Near(Vector3 a, Vector3 b, float tolerance = 1e-3f) { return Vector3::Distance(a, b) < tolerance; }

// One ending of Level1, with what the result screen, the reaction and the next load should then
// show.
struct EndCase {
  const char* name;
  int aboveWin;  // score minus the win percentage
  bool won;
  const char* resultState;
  // The value written to the girl's animators as "value"; 0 means not set yet, so a case needs
  // another number.
  int reaction;
  const char* reactionState;
  // Counted from 0, so a lost first level gives 0 again.
  int nextLevel;
};

// GoogleTest finds this by argument lookup, so it has to stay in EndCase's own namespace; failures
// then print the case's name instead of its raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class LevelEndTest : public LevelFlowTest, public ::testing::WithParamInterface<EndCase> {};

// Follows Level1's end frame by frame, from the finish button to the next
// stage load, and checks every step on the way.
TEST_P(LevelEndTest, TheEndOfALevelFollowedFrameByFrame) {
  const EndCase& c = GetParam();
  StartLevel(0);
  player_.Frame();
  GameControl* control = Control();
  const int win = control->winPercentage;
  MixScoring(win + c.aboveWin);
  const int score = PlateControl::PercentageCompletion();

  Camera* camera = Camera::Main();
  // The Refs can be tested for whether their object still exists, which the callback does for
  // those that may go before the load is counted. The zoom check reads the raw camera pointer only
  // after testing cameraTransform.
  Ref<Transform> cameraTransform(camera->GetTransform());
  const Vector3 startPosition = cameraTransform->Position();
  const float startFov = camera->fieldOfView;
  // The zoom runs down to 40, so a camera that starts there would leave the zoom check with
  // nothing to follow.
  ASSERT_GT(startFov, 40);
  Ref<Animation> lips(control->smearAni);
  Ref<Settlement> settlement(control->settlement);
  Ref<Screenshot> screenshot(control->screenshot);
  Ref<SceneObject> label(LevelUI::Current()->GetSceneObject());
  Ref<SceneObject> applicator(SceneObject::Find("girl")->GetComponent<SmearEvent>()->brush);
  Ref<SceneObject> winObject(control->win);
  const Vector3 posOne = control->posOne;
  const Vector3 posTwo = control->posTwo;
  std::vector<Ref<Animator>> reactions;
  for (Animator* a : SceneObject::Find("girl")->GetComponentsInChildren<Animator>(false)) reactions.emplace_back(a);
  // The callback reads reactions.front() as the sample for all of them, so the list must not be
  // empty.
  ASSERT_FALSE(reactions.empty());

  // Read before the click, because the button hides with the play UI and could not be found
  // afterwards.
  const Rect button = SceneObject::Find("FinishButton")->GetComponent<RectTransform>()->GetScreenRect();
  player_.Click({button.x + button.width / 2, button.y + button.height / 2});
  const double finished = Time::Elapsed() - kFrame;  // the press frame; the click came with the release
  EXPECT_FALSE(SceneObject::Find("sample")) << "the play UI hides";

  float fov = camera->fieldOfView;
  bool fovStopped = false;
  // Seconds after the finish at which each stage of the ending was first seen, -1 until then. They
  // open in order: photoAt waits for lipsStarted, resultEnded for photoAt, and reacted for
  // resultEnded.
  double lipsStarted = -1, photoAt = -1, resultEnded = -1, reacted = -1;
  // Two zeros to begin with, so that the last and the last but one entry can be read from the
  // first frame on.
  std::vector<float> lipTimes{0, 0};
  std::set<std::string> resultStates;
  auto since = [](double t) { return Time::Elapsed() - t; };
  // An ASSERT inside this lambda only leaves the lambda: the rest of that frame's checks are
  // skipped, while the level plays on to the next load.
  const bool loaded = RunToNextLoad([&] {
    // The zoom: 15 % of the way to 40 degrees each frame, never past it.
    if (!fovStopped && cameraTransform) {
      // Worked from the value seen one frame earlier, so a skipped or doubled step shows at once.
      // From 60 degrees the next values would be 57 and then 54.45.
      const float expected = fov + (40 - fov) * 0.15f;
      if (fov <= 40) {
        fovStopped = true;
      } else {
        ASSERT_FLOAT_EQ(camera->fieldOfView, expected);
        fov = camera->fieldOfView;
      }
      EXPECT_GE(camera->fieldOfView, 40);
    }
    // The move to the lips: 1 s towards posOne, turning to (0, 180, 0); it
    // holds until the result screen has gone.
    const bool resultGone = photoAt >= 0 && !settlement->GetSceneObject()->ActiveSelf();
    // Two frames of slack let the one-second move finish before its end position is demanded.
    if (!resultGone && since(finished) > 1 + 2 * kFrame) {
      ASSERT_TRUE(Near(cameraTransform->Position(), posOne)) << "at posOne after a second";
      ASSERT_TRUE(Near(cameraTransform->EulerAngles(), {0, 180, 0}));
    } else if (!resultGone && std::abs(since(finished) - 0.5) < kFrame / 2) {
      // Checked only within half a frame of the 0.5 s mark. The result is a share of the whole
      // path, so it does not depend on how far apart the two positions are.
      const float along =
          Vector3::Distance(startPosition, cameraTransform->Position()) / Vector3::Distance(startPosition, posOne);
      EXPECT_NEAR(along, 0.5f, 0.05f) << "half-way after half a second";
    }
    // The lip animation starts one second after the finish.
    if (lipsStarted < 0 && lips && lips->IsPlaying()) {
      lipsStarted = since(finished);
      EXPECT_GE(lipsStarted, 1 - 1e-4);
      EXPECT_LE(lipsStarted, 1 + 2 * kFrame);
    }
    // The photo point: past 0.9 of the lip animation the label hides and
    // the result screen shows the photo and the score.
    // The routine polls in the frame after the animation moved, so it sees
    // the time read at the end of the frame before.
    if (photoAt < 0 && lips && lipsStarted >= 0) {
      const float polled = lipTimes.back();
      if (label->ActiveSelf()) {
        EXPECT_LE(polled, 0.9f) << "the label stays until 0.9";
        EXPECT_FALSE(settlement->GetSceneObject()->ActiveSelf());
      } else {
        photoAt = since(finished);
        EXPECT_GT(polled, 0.9f);
        // Together with the check above, this shows that the photo came at the earliest poll that
        // could see the threshold passed, and not some frames later.
        EXPECT_LE(lipTimes[lipTimes.size() - 2], 0.9f) << "the first poll past 0.9";
        EXPECT_FALSE(applicator->ActiveSelf()) << "the applicator has left her lips before the photo";
        ASSERT_TRUE(settlement->GetSceneObject()->ActiveSelf());
        const Sprite* photo = settlement->photo->GetSprite();
        ASSERT_NE(photo, nullptr);
        const RectInt rect = screenshot->PhotoRect();
        EXPECT_EQ(photo->GetRect().width, static_cast<float>(rect.width));
        EXPECT_EQ(photo->GetRect().height, static_cast<float>(rect.height));
        // `score` was read before the finish, so this also shows that the mix did not change while
        // the lips were painted.
        EXPECT_EQ(settlement->percentageCompletion, score);
        EXPECT_EQ(settlement->m_Animator->GetBool("Win"), c.won);
      }
    }
    // The result screen plays out, then the camera moves on to posTwo.
    if (photoAt >= 0 && resultEnded < 0) {
      if (settlement->GetSceneObject()->ActiveSelf()) {
        // Any other state is stored as "other" and does not fail the test; the check after the run
        // only asks that the expected state was seen at some time.
        resultStates.insert(settlement->m_Animator->GetCurrentAnimatorStateInfo(0).IsName(c.resultState) ? c.resultState
                                                                                                         : "other");
      } else {
        resultEnded = since(finished);
      }
    }
    if (resultEnded >= 0 && reacted < 0) {
      const bool valueSet = reactions.front()->GetInteger("value") != 0;
      // The small margin keeps rounding in the summed frame times from demanding the pause one
      // frame too long.
      if (since(finished) - resultEnded < 1 - 1e-3) {
        EXPECT_FALSE(valueSet) << "the reaction waits a second";
        EXPECT_FALSE(winObject->ActiveSelf());
      }
      if (valueSet) {
        // Setting `reacted` closes this block, so the camera, the animators and the win object are
        // compared once, in the frame where the value first appears.
        reacted = since(finished);
        EXPECT_TRUE(Near(cameraTransform->Position(), posTwo)) << "at posTwo after a second";
        EXPECT_TRUE(Near(cameraTransform->EulerAngles(), {0, 180, 0}));
        for (const auto& a : reactions) EXPECT_EQ(a->GetInteger("value"), c.reaction);
        EXPECT_EQ(winObject->ActiveSelf(), c.won);
      }
    }
    if (reacted >= 0 && reactions.front()) {
      const AnimatorStateInfo state = reactions.front()->GetCurrentAnimatorStateInfo(0);
      // The animators may still be in idle after the value is set; once they have left it, only
      // the case's own state is accepted.
      if (!state.IsName("idle")) {
        EXPECT_TRUE(state.IsName(c.reactionState));
      }
    }
    // Appended after the checks, so that in the next frame back() is the time the routine polled.
    // A clip that is not playing counts as 0, which keeps it below the 0.9 threshold.
    if (lips) lipTimes.push_back(lips->IsPlaying() ? (*lips)["tumokouhong"]->NormalizedTime() : 0.0f);
  });
  ASSERT_TRUE(loaded);
  // A step covers 15 % of what is left, so the zoom may still be a little above 40 when the level
  // ends; both endings are fine.
  EXPECT_TRUE(fovStopped || fov > 40);
  // These checks show that the stages were reached at all. Without them a level that skipped one
  // would pass, because the block for it in the callback would never run.
  EXPECT_GE(lipsStarted, 0);
  EXPECT_GE(photoAt, 0);
  EXPECT_EQ(resultStates.count(c.resultState), 1u) << "the result screen plays " << c.resultState;
  EXPECT_GE(reacted, 0);
  EXPECT_EQ(LevelUI::Level(), c.nextLevel);
  EXPECT_EQ(engine_->GetStages().ActiveBuildIndex(), c.nextLevel);
}

// The scores are win + 1 and win, the two neighbours around the limit. The last argument turns
// `name` into the test's suffix, so names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(WinAndLoss, LevelEndTest,
                         ::testing::Values(EndCase{"won", 1, true, "SettlementSuccessful", 1, "head_yes", 1},
                                           // A score equal to the win percentage loses.
                                           EndCase{"lost", 0, false, "SettlementFailure", 2, "head_no", 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(LevelFlowTest, AToolHeldWhenTheLevelEndsIsLetGoAndFliesHome) {
  // One finger holds a tool over the plate, another taps the finish button.
  StartLevel(0);
  ToolControl* tool = SceneObject::Find("Tool_Tangerine")->GetComponent<ToolControl>();
  Camera* camera = Camera::Main();
  auto screenOf = [&](Vector3 world) {
    const Vector3 p = camera->WorldToScreenPoint(world);
    return Vector2{p.x, p.y};
  };
  // Half a unit above the tool's origin, so that the finger lands on its body.
  const Vector2 grip = screenOf(tool->GetTransform()->Position() + Vector3{0, 0.5f, 0});
  const Vector2 plate = screenOf(Vector3::Zero());
  Input::Queue(InputEvent::TouchDown(0, grip));
  player_.Frame();
  // The drag is spread over ten frames, a tenth of the way in each, so the tool sees a moving
  // finger and not one jump.
  for (int i = 1; i <= 10; ++i) {
    Input::Queue(InputEvent::TouchMove(0, Vector2::LerpUnclamped(grip, plate, static_cast<float>(i) / 10)));
    player_.Frame();
  }
  ASSERT_TRUE(tool->Held());
  // Holding a tool over the plate commits nothing yet, so the colour found after the finish must
  // come from the forced release.
  ASSERT_TRUE(PlateControl::IsEmpty());

  const Rect button = SceneObject::Find("FinishButton")->GetComponent<RectTransform>()->GetScreenRect();
  const Vector2 centre{button.x + button.width / 2, button.y + button.height / 2};
  // Touch id 1 is the second finger; id 0 stays down on the tool all the while.
  Input::Queue(InputEvent::TouchDown(1, centre));
  player_.Frame();
  Input::Queue(InputEvent::TouchUp(1, centre));
  player_.Frame();
  EXPECT_FALSE(tool->Held());
  EXPECT_FALSE(tool->hitBetween->Enabled());
  EXPECT_FALSE(tool->IsInvoking());
  const Color32 mixed = PlateControl::oldColor();
  // The plate was empty, so this first commit is stored unblended and must equal the tool's colour
  // exactly.
  EXPECT_EQ(mixed, tool->lipstickColor32) << "let go, the tool commits as a lift would";
  // The first finger keeps sliding for 30 frames after the tool was let go; a tool that still
  // followed it would not end up at home below.
  for (int i = 0; i < 30; ++i) {
    Input::Queue(InputEvent::TouchMove(0, plate + Vector2{static_cast<float>(i), 0}));
    player_.Frame();
  }
  Input::Queue(InputEvent::TouchUp(0, plate));
  player_.Frame();
  EXPECT_EQ(PlateControl::oldColor(), mixed) << "the finger's own lift commits nothing more";
  // Gives the flight home 40 more frames before the position is compared.
  for (int i = 0; i < 40; ++i) player_.Frame();
  EXPECT_LT(Vector3::Distance(tool->GetTransform()->Position(), tool->oldPosition), 1e-3f) << "home, not at the finger";
}

TEST_F(LevelFlowTest, ThePlayScreenShowsTheMixTheToolNamesAndAButtonThatLooksPressed) {
  StartLevel(0);
  player_.Frame();
  Image* swatch = SceneObject::Find("MixSwatch")->GetComponent<Image>();
  EXPECT_EQ(ToColor32(swatch->GetColor()), (Color32{255, 255, 255, 255}));
  EXPECT_NE(SceneObject::Find("EmptyMark"), nullptr) << "an empty plate shows as empty";

  // The finish button held down shrinks and darkens, and springs back when
  // the pointer slides off; released off it, it finishes nothing.
  SceneObject* finish = SceneObject::Find("FinishButton");
  const Rect button = finish->GetComponent<RectTransform>()->GetScreenRect();
  const Vector2 centre{button.x + button.width / 2, button.y + button.height / 2};
  // The resting colour is taken before the press, to compare with both the darkened and the
  // restored button.
  const Color rest = finish->GetComponent<Image>()->GetColor();
  Input::Queue(InputEvent::PointerDown(centre));
  player_.Frame();
  EXPECT_FLOAT_EQ(finish->GetTransform()->LocalScale().x, PressFeedback::kPressedScale);
  EXPECT_LT(finish->GetComponent<Image>()->GetColor().r, rest.r);
  // Three button heights away is well outside the button, yet the pointer is still down.
  Input::Queue(InputEvent::PointerMove(centre + Vector2{0, button.height * 3}));
  player_.Frame();
  EXPECT_FLOAT_EQ(finish->GetTransform()->LocalScale().x, 1);
  EXPECT_EQ(finish->GetComponent<Image>()->GetColor().r, rest.r);
  Input::Queue(InputEvent::PointerUp(centre + Vector2{0, button.height * 3}));
  player_.Frame();
  EXPECT_NE(SceneObject::Find("sample"), nullptr) << "not finished";

  // Each tool's name sits under it.
  ToolControl* tool = SceneObject::Find("Tool_Tangerine")->GetComponent<ToolControl>();
  const Vector3 toolOnScreen = Camera::Main()->WorldToScreenPoint(tool->GetTransform()->Position());
  const Rect name = SceneObject::Find("Name_Tangerine")->GetComponent<RectTransform>()->GetScreenRect();
  EXPECT_NEAR(name.x + name.width / 2, toolOnScreen.x, 2);
  // Screen y grows upwards, so the top edge of the name has to lie below the tool's point.
  EXPECT_LT(name.y + name.height, toolOnScreen.y);

  // A tool dragged onto the plate and released: the swatch takes the mix.
  const LevelInfo level = *app::ReadActiveLevel();
  // PlayMove takes an index into the level's sources, so the tool's place in that list is searched
  // by its name.
  int tangerine = 0;
  while (level.sources[static_cast<size_t>(tangerine)].name != "Tool_Tangerine") ++tangerine;
  ASSERT_TRUE(player_.PlayMove(level, {tangerine, 100, 0}));
  // The swatch can be compared with the tool's own colour because a first move onto an empty plate
  // is not blended.
  EXPECT_EQ(ToColor32(swatch->GetColor()), tool->lipstickColor32);
  EXPECT_EQ(SceneObject::Find("EmptyMark"), nullptr);
}

TEST_F(LevelFlowTest, TheFirstLevelsHintShowsUntilTheFirstDrag) {
  ASSERT_EQ(HeldTool::DragsBegun(), 0) << "every engine starts without a drag";
  StartLevel(0);
  SceneObject* hint = SceneObject::Find("Hint");
  ASSERT_NE(hint, nullptr);
  RectTransform* hand = SceneObject::Find("Hand")->GetComponent<RectTransform>();
  // Over a round the hand goes from the tool to the plate and on to the button.
  float lowest = 1e9f, highest = -1e9f;
  // 200 frames are a little over three seconds, enough for the hand to pass both ends of its path.
  for (int i = 0; i < 200; ++i) {
    player_.Frame();
    const Rect at = hand->GetScreenRect();
    lowest = std::min(lowest, at.y);
    highest = std::max(highest, at.y);
  }
  const Rect button = SceneObject::Find("FinishButton")->GetComponent<RectTransform>()->GetScreenRect();
  // The hand's lowest point must be under the button's top edge; y grows upwards here too.
  EXPECT_LT(lowest, button.y + button.height) << "it reaches the button";
  EXPECT_GT(highest, Camera::Main()->WorldToScreenPoint(Vector3::Zero()).y - 100) << "and the plate";
  const LevelInfo level = *app::ReadActiveLevel();
  ASSERT_TRUE(player_.PlayMove(level, {0, 100, 0}));
  EXPECT_EQ(SceneObject::Find("Hint"), nullptr) << "gone once the player has dragged";
  // The same level again on the same engine: the memory of the drag has to outlast the stage load.
  StartLevel(0);
  player_.Frame();
  EXPECT_EQ(SceneObject::Find("Hint"), nullptr) << "and it does not come back";
}

class ResultScreenTest : public LevelFlowTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ResultScreenTest, MarksTheWinOnTheBarAndFramesThePhotoAtItsOwnAspect) {
  // The size is set before the stage loads, so the whole level is laid out for it.
  Screen::SetSize(GetParam().first, GetParam().second);
  StartLevel(0);
  // A mix equal to the target wins, so the run goes on to the next stage.
  PlateControl::oldColor(PlateControl::needColor());
  Ref<Settlement> settlement(Control()->settlement);
  const int win = Control()->winPercentage;
  PressKey(Key::Space);
  int shown = 0;
  ASSERT_TRUE(RunToNextLoad([&] {
    // Its components start in the frame after the one that shows it.
    if (!settlement || !settlement->GetSceneObject()->ActiveSelf() || ++shown < 2) return;
    // The bar's fill at the win percentage stops short of the mark; one point more reaches it.
    const Rect mark = SceneObject::Find("WinMark")->GetComponent<RectTransform>()->GetScreenRect();
    const Rect bar = settlement->SettlementProgressBar_I_Image->GetRectTransform()->GetScreenRect();
    const auto fillEnd = [&](int score) { return bar.x + bar.width * static_cast<float>(score) / 100; };
    const float point = bar.width / 100;
    // The mark's left edge has to lie between half a point and one point past the win percentage.
    // With a bar 500 wide from x 0 and a limit of 80, the losing fill ends at 400 and the mark may
    // stand from just over 402.5 up to about 405, where a score of 81 ends.
    EXPECT_LT(fillEnd(win), mark.x - point * 0.5f) << "a losing score stays clear of the mark";
    EXPECT_GE(fillEnd(win + 1), mark.x - 0.01f) << "the first winning score reaches it";
    const auto* label = SceneObject::Find("WinLabel")->GetComponent<Text>();
    EXPECT_EQ(label->GetText(), "more than " + std::to_string(win));
    const Sprite* photo = settlement->photo->GetSprite();
    const RectTransform* frame = SceneObject::Find("PhotoFrame")->GetComponent<RectTransform>();
    const auto* fit = frame->GetComponent<PhotoFrameFit>();
    const Rect inside = settlement->photo->GetComponent<RectTransform>()->LocalRect();
    // The photo's area inside the frame is compared with the sprite by aspect only; its size is
    // bounded by maxSize below.
    EXPECT_NEAR(inside.width / inside.height, photo->GetRect().width / photo->GetRect().height, 0.01f);
    EXPECT_LE(frame->LocalRect().width, fit->maxSize.x + 1e-3f);
    EXPECT_LE(frame->LocalRect().height, fit->maxSize.y + 1e-3f);
  }));
  // The callback returns early while the result screen is hidden, so this makes sure that its
  // checks did run.
  EXPECT_GT(shown, 10);
}

// The first and last sizes share the 9:16 shape at different resolutions, and the middle one is
// taller.
INSTANTIATE_TEST_SUITE_P(Screens, ResultScreenTest,
                         ::testing::Values(std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{1080, 1920}),
                         [](const auto& param) {
                           return std::to_string(param.param.first) + "x" + std::to_string(param.param.second);
                         });

TEST_F(LevelFlowTest, TheAKeySkipsTheLipApplicationAndWinningTheSeventhLevelWrapsToTheFirst) {
  // Levels count from 0, so 6 is the seventh and last.
  StartLevel(6);
  PlateControl::oldColor(PlateControl::needColor());
  Ref<Animation> lips(Control()->smearAni);
  Ref<Settlement> settlement(Control()->settlement);
  bool lipsPlayed = false;
  bool resultShown = false;
  PressKey(Key::A);
  ASSERT_TRUE(RunToNextLoad([&] {
    // Collected with "or" over all frames, because a single frame of the lip clip or the result
    // screen would already be wrong.
    if (lips) lipsPlayed = lipsPlayed || lips->IsPlaying();
    if (settlement) resultShown = resultShown || settlement->GetSceneObject()->ActiveSelf();
  }));
  EXPECT_FALSE(lipsPlayed);
  EXPECT_FALSE(resultShown);
  EXPECT_EQ(LevelUI::Level(), 0);
  EXPECT_EQ(engine_->GetStages().ActiveName(), "Level1");
  // The label is read only after two frames of the new stage, which give its components time to
  // start and fill in the text.
  player_.Frame();
  player_.Frame();
  EXPECT_EQ(SceneObject::Find("LevelLabel")->GetComponent<Text>()->GetText(), "LEVEL1");
}

TEST_F(LevelFlowTest, TheFinishButtonHidesWithThePlayUiSoASecondPressFinishesNothing) {
  StartLevel(0);
  PlateControl::oldColor(PlateControl::needColor());
  // The position is kept from before the first click, so that the second one lands on the same
  // spot although the button is hidden by then.
  const Rect rect = SceneObject::Find("FinishButton")->GetComponent<RectTransform>()->GetScreenRect();
  const Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
  player_.Click(centre);
  EXPECT_EQ(SceneObject::Find("sample"), nullptr) << "the play UI hides at the finish";
  player_.Click(centre);
  ASSERT_TRUE(RunToNextLoad());
  EXPECT_EQ(LevelUI::Level(), 1) << "one sequence, one step forward";
  EXPECT_EQ(engine_->GetStages().ActiveName(), "Level2");
}

TEST_F(LevelFlowTest, ASecondFinishWhileTheLevelEndsIsIgnored) {
  StartLevel(0);
  PlateControl::oldColor(PlateControl::needColor());
  PressKey(Key::Space);
  // The presses fall in successive frames while the first ending is under way. The A key is tried
  // as well, since it starts the ending by another path.
  PressKey(Key::Space);
  PressKey(Key::A);
  ASSERT_TRUE(RunToNextLoad());
  EXPECT_EQ(LevelUI::Level(), 1) << "the level advances once";
  EXPECT_EQ(engine_->GetStages().ActiveName(), "Level2");
}

TEST_F(LevelFlowTest, TheBannerShowsFromTheLevelsStartAndAnInterstitialComesAfterEveryThirdLevel) {
  EXPECT_EQ(OrvoSdk::Config().interstitialLevelInterval, 3) << "the SDK settings asset says how often";
  // The level played here is the next one finished, so 0 makes it the first, without an ad, while
  // 2 and 5 make it the third and the sixth, each with one.
  for (const int finishedBefore : {0, 2, 5}) {
    SCOPED_TRACE("levels finished before: " + std::to_string(finishedBefore));
    GameState::Current().finishedLevels = finishedBefore;
    StartLevel(0);
    player_.Frame();
    EXPECT_TRUE(OrvoBanners::IsShown());
    PressKey(Key::A);
    bool interstitial = false;
    // The ad runs before the load is counted, so the callback can see it on the screen.
    ASSERT_TRUE(RunToNextLoad([&] { interstitial = interstitial || OrvoInterstitials::IsShowing(); }));
    EXPECT_FALSE(OrvoInterstitials::IsShowing()) << "the next stage loads once the ad has closed";
    EXPECT_EQ(interstitial, (finishedBefore + 1) % 3 == 0);
    EXPECT_EQ(GameState::Current().finishedLevels, finishedBefore + 1);
  }
  PublisherSdkConfig config = OrvoSdk::Config();
  config.interstitialLevelInterval = 0;
  OrvoSdk::Configure(config);
  // 3 finished levels would be due under the asset's interval of 3, so the answer here comes from
  // the 0.
  EXPECT_FALSE(LevelAds::InterstitialDue(3)) << "an interval of 0 turns them off";
  config.interstitialLevelInterval = 1;
  OrvoSdk::Configure(config);
  EXPECT_TRUE(LevelAds::InterstitialDue(1));
}

// Records, every frame after the routines, which of the game's sounds play.
class SoundWatcher : public Behaviour {
  LIPSTICK_OBJECT(SoundWatcher, Behaviour)

 public:
  // Only grows, so a sound stays listed after it has stopped, and the list covers the whole level.
  std::set<std::string> heard;
  void LateUpdate() override {
    SoundManagerPlayer* sounds = SoundManagerPlayer::Instance();
    for (const char* path : {GameSounds::kTap, GameSounds::kPickUp, GameSounds::kRelease, GameSounds::kPaintLoop,
                             GameSounds::kCommit, GameSounds::kCountTick, GameSounds::kWin, GameSounds::kLose})
      if (sounds->IsPlaying(path, SoundType::SFX)) heard.insert(path);
    // The music plays on its own layer, so it has to be asked for there and not among the effects.
    if (sounds->IsPlaying(GameSounds::kMusic, SoundType::BGM)) heard.insert(GameSounds::kMusic);
  }
};
LIPSTICK_REGISTER(SoundWatcher, "Tests.SoundWatcher");

SoundWatcher* WatchSounds() {
  SceneObject* object = SceneObject::Create("watcher");
  // Keeps the watcher alive through stage loads; the tests read `heard` after the next stage has
  // replaced the level.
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
  // Shows that nothing else is sounding, so what the second Mix returns can be compared with the
  // tap alone.
  EXPECT_EQ(*std::max_element(mixed.begin(), mixed.end()), 0.0f);

  const Rect rect = SceneObject::Find("FinishButton")->GetComponent<RectTransform>()->GetScreenRect();
  // Only the press is sent, as the tap is meant to sound then and not at the release.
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
  // The buffer holds left and right samples in turn, so its 512 values are 256 frames.
  for (size_t i = 0; i < mixed.size() / 2; ++i) {
    // At 22050 Hz a frame of 1/60 s is 367.5 samples. The position falls midway between two
    // samples, so the first value expected is the mean of samples 367 and 368.
    const float expected = (tap->Data()[367 + i] + tap->Data()[368 + i]) * 0.5f * gain;
    EXPECT_NEAR(mixed[2 * i], expected, 1e-4f) << i;
    EXPECT_EQ(mixed[2 * i + 1], mixed[2 * i]);
    loudest = std::max(loudest, std::fabs(mixed[2 * i]));
  }
  // If the clip or the gain were silent, every comparison above would hold with zeros; this rules
  // that out.
  EXPECT_GT(loudest, 0.05f);
}

TEST_F(LevelFlowTest, AWonLevelIsHeardAtEachOfItsMoments) {
  engine_->GetStages().Load(0);
  SoundWatcher* watcher = WatchSounds();
  app::DemoLevelReport report;
  ASSERT_TRUE(app::PlayLevel(*engine_, report, {}));
  ASSERT_TRUE(report.won);
  // The whole set is compared, so a sound too many, such as the loss sting, fails as much as a
  // missing one.
  EXPECT_EQ(watcher->heard, (std::set<std::string>{GameSounds::kMusic, GameSounds::kPickUp, GameSounds::kPaintLoop,
                                                   GameSounds::kRelease, GameSounds::kCommit, GameSounds::kTap,
                                                   GameSounds::kCountTick, GameSounds::kWin}));
  // The music goes on into the next level, on the same player.
  EXPECT_TRUE(SoundManagerPlayer::Instance()->IsPlaying(GameSounds::kMusic, SoundType::BGM));
}

TEST_F(LevelFlowTest, ALostLevelEndsWithTheLossSting) {
  StartLevel(0);
  // Black is far enough from Level1's target to lose.
  PlateControl::oldColor({0, 0, 0, 255});
  SoundWatcher* watcher = WatchSounds();
  PressKey(Key::Space);
  ASSERT_TRUE(RunToNextLoad());
  EXPECT_TRUE(watcher->heard.contains(GameSounds::kLose));
  EXPECT_FALSE(watcher->heard.contains(GameSounds::kWin));
}

}  // namespace
