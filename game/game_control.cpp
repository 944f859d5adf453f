/*
 * Takes a level from play to the next stage load through a chain of routines. PaintedFinish starts
 * the zoom and the camera tweens, then the lip animation; TumokouhongTracking waits for that,
 * takes the photo and shows the result screen; End plays the reaction and loads a stage. The A key
 * enters the chain at End. Both entries share `ending_`, which is never reset here, so one
 * component runs the chain once.
 */
#include "game/game_control.h"

#include "game/content_wait.h"
#include "game/game_sounds.h"
#include "game/held_tool.h"
#include "game/level_ads.h"
#include "game/level_ui.h"
#include "game/plate_control.h"
#include "game/screenshot.h"
#include "game/settlement.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/scene/stages.h"
#include "platform/sdk/publisher_sdk.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

#include <fmt/format.h>

#include <initializer_list>
#include <string_view>

// The stage binds its finish control to the operation by this name, so the string must stay in
// step with the stage files.
LIPSTICK_REGISTER(GameControl, "GameControl", [](auto& t) { t.Op("PaintedFinish", &GameControl::PaintedFinish); });

namespace {

constexpr float kZoomedFieldOfView = 40;
constexpr const char* kLipState = "tumokouhong";

// A state counts as ended from 95 % of its length. A state with another name gives false however
// far it has run, so an animator that has yet to enter the awaited state keeps its caller waiting.
bool InStateNear(const platform::AnimatorStateInfo& info, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (info.IsName(std::string(name)) && info.normalizedTime >= 0.95f) return true;
  return false;
}

}  // namespace

bool GameControl::Won() const { return PlateControl::PercentageCompletion() > winPercentage; }

void GameControl::Start() {
  platform::OrvoSdk::Setup();
  LevelAds::OnLevelStart();
  GameSounds::StartMusic();
}

void GameControl::Update() {
  using platform::Input;
  using platform::Key;
  if (Input::GetKeyDown(Key::Space)) PaintedFinish();
  // Skips the zoom, the lips, the photo and the result screen, but still lets go of held tools
  // first, because End reads the score that they may change.
  if (Input::GetKeyDown(Key::A) && !ending_) {
    ending_ = true;
    HeldTool::ReleaseAll();
    StartRoutine(End());
    if (settlement) settlement->GetSceneObject()->SetActive(false);
  }
}

void GameControl::PaintedFinish() {
  using namespace platform;
  if (ending_) return;
  ending_ = true;
  // A tool still held (a second finger pressed the finish) is let go first,
  // so that what it commits is in the score and it is home for the photo.
  HeldTool::ReleaseAll();
  if (sample) {
    sample->SetActive(false);
  } else {
    LogMissing(*this, "sample", "not set; the play UI stays up");
  }
  StartRoutine(Tumo());
  if (Camera* camera = Camera::Main()) {
    Tween::Move(camera->GetSceneObject(), posOne, 1);
    Tween::Rotate(camera->GetSceneObject(), Vector3{0, 180, 0}, 1);
  } else {
    LogMissing(*this, "the main camera", "there is none to move to the character");
  }
  // The delay equals the length of the camera tweens, so the lips start as the camera arrives.
  // smearAni is tested when the delay is over; if it is missing the chain stops here with
  // `ending_` still set, and neither the finish nor the A key starts it again.
  Tween::DelayedCall(
      1,
      [this] {
        if (!smearAni) {
          LogMissing(*this, "smearAni", "not set; the lips are not made up and the level does not end");
          return;
        }
        smearAni->Play();
        StartRoutine(TumokouhongTracking(smearAni));
      },
      this);
}

// The routines below stop at the step that needs something the stage lacks
// (Require logs it with this component); the level then does not advance.

platform::Routine GameControl::Tumo() {
  platform::Ref<platform::Camera> camera(&platform::Require(platform::Camera::Main(), "no main camera to zoom"));
  while (camera->fieldOfView > kZoomedFieldOfView) {
    // Each frame closes 15 % of the gap that is left: from 60 the field of view goes to 57, then
    // to 54.45. The step is per frame and takes no account of frame time. A camera already at 40
    // or less is left as it is.
    camera->fieldOfView = camera->fieldOfView + (kZoomedFieldOfView - camera->fieldOfView) * 0.15f;
    co_yield nullptr;
  }
}

// `animation` is taken by value, so it lives in the routine's frame and the lambda that captures
// it by reference stays valid across the waits.
platform::Routine GameControl::TumokouhongTracking(platform::Ref<platform::Animation> animation) {
  using namespace platform;
  // Looked up afresh after every wait: only the references know whether what
  // they name is still there.
  const auto lipState = [&animation]() -> AnimationState& {
    return Require(Require(animation, "smearAni").GetState(kLipState),
                   fmt::format("smearAni: the animation has no state '{}'", kLipState));
  };
  const auto resultAnimator = [this]() -> Animator& {
    return Require(Require(settlement, "settlement").m_Animator, "settlement.m_Animator");
  };
  ContentWait lips(*this, "smearAni", fmt::format("the state '{}' to pass 0.9", kLipState));
  while (lips.Before(lipState().NormalizedTime() > 0.9f)) co_yield nullptr;

  // Hidden ahead of the capture, so the label is already off when the photo is taken.
  Require(LevelUI::Current(), "the level label").GetSceneObject()->SetActive(false);

  Screenshot& camera = Require(screenshot, "screenshot");
  Settlement& result = Require(settlement, "settlement");
  Image& photo = Require(result.photo, "settlement.photo");
  resultAnimator();  // every part of the result screen is there before the photo is taken
  Texture2D* shot = camera.CaptureCamera();
  // The casts cut the size to whole pixels: a width of 721 with a proportion of 0.5 gives 360.5,
  // which becomes 360.
  const Rect photoRect{0, 0, static_cast<float>(static_cast<int>(camera.WHUV.x * camera.wProportion)),
                       static_cast<float>(static_cast<int>(camera.WHUV.y * camera.hProportion))};
  photo.SetSprite(Sprite::Create(shot, photoRect, Vector2{0, 0}));

  // The score is handed over before the screen is activated, so that it is in place for whatever
  // runs on activation.
  result.percentageCompletion = PlateControl::PercentageCompletion();
  result.GetSceneObject()->SetActive(true);
  resultAnimator().SetBool("Win", Won());

  // The information tested after a wait was read before it.
  AnimatorStateInfo info = resultAnimator().GetCurrentAnimatorStateInfo(0);
  ContentWait resultEnd(*this, "settlement.m_Animator", "the state SettlementSuccessful or SettlementFailure to end");
  while (resultEnd.Before(InStateNear(info, {"SettlementSuccessful", "SettlementFailure"}))) {
    info = resultAnimator().GetCurrentAnimatorStateInfo(0);
    co_yield nullptr;
  }
  StartRoutine(End());
  Require(settlement, "settlement").GetSceneObject()->SetActive(false);
}

platform::Routine GameControl::End() {
  using namespace platform;
  Tween::Move(Require(Camera::Main(), "no main camera to move to the reaction").GetSceneObject(), posTwo, 1);
  // Waits out the camera move started above, so the reaction begins with the camera in place.
  co_yield Seconds(1);

  // Read once and kept, so the banner, the reaction and the choice of the next level all follow
  // the same verdict.
  const bool won = Won();
  std::vector<Animator*> found = Require(girl, "girl").GetComponentsInChildren<Animator>(false);
  if (found.empty()) throw MissingReferenceError("girl: no active Animator on it or under it to react");
  std::vector<Ref<Animator>> animators(found.begin(), found.end());
  if (won && !win) LogMissing(*this, "win", "not set; the win banner is not shown");
  for (auto& animator : animators) {
    if (won) {
      animator->SetInteger("value", 1);
      if (win) win->SetActive(true);
    } else {
      animator->SetInteger("value", 2);
    }
  }

  // Every animator found gets the reaction value, but only the first one is waited for. It is held
  // as a reference because it may be destroyed during the wait; Require then stops the routine.
  Ref<Animator> reaction = animators.front();
  AnimatorStateInfo info = reaction->GetCurrentAnimatorStateInfo(0);
  ContentWait reacted(*this, "girl", "the reaction head_yes or head_no to end");
  while (reacted.Before(InStateNear(info, {"head_yes", "head_no"}))) {
    info = Require(reaction, "the reaction animator").GetCurrentAnimatorStateInfo(0);
    co_yield nullptr;
  }

  // A win on the last level, kLevelCount - 1, wraps round to level 0; a loss keeps the number, so
  // the same level loads again. The new number must be stored before BetweenLevels, since its
  // callback reads the level only when it runs.
  if (won) LevelUI::SetLevel((LevelUI::Level() + 1) % LevelUI::kLevelCount);
  LevelAds::BetweenLevels([] { Stages::Current().Load(LevelUI::Level()); });
}

// The strings are the names the stage data uses, so renaming one cuts the field off from its
// authored value. `ending_` is left out because it is run-time state.
void GameControl::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("smearAni", smearAni);
  t.Field("sample", sample);
  t.Field("win", win);
  t.Field("girl", girl);
  t.Field("winPercentage", winPercentage);
  t.Field("posOne", posOne);
  t.Field("posTwo", posTwo);
  t.Field("settlement", settlement);
  t.Field("screenshot", screenshot);
}
