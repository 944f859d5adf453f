#include "game/game_control.h"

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

#include <initializer_list>
#include <string_view>

LIPSTICK_REGISTER(GameControl, "GameControl", [](auto& t) { t.Op("PaintedFinish", &GameControl::PaintedFinish); });

namespace {

constexpr float kZoomedFieldOfView = 40;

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
  if (Input::GetKeyDown(Key::A) && !ending_) {
    ending_ = true;
    HeldTool::ReleaseAll();
    StartRoutine(End());
    settlement->GetSceneObject()->SetActive(false);
  }
}

void GameControl::PaintedFinish() {
  using namespace platform;
  if (ending_) return;
  ending_ = true;
  // A tool still held (a second finger pressed the finish) is let go first,
  // so that what it commits is in the score and it is home for the photo.
  HeldTool::ReleaseAll();
  sample->SetActive(false);
  StartRoutine(Tumo());
  SceneObject* camera = Camera::Main()->GetSceneObject();
  Tween::Move(camera, posOne, 1);
  Tween::Rotate(camera, Vector3{0, 180, 0}, 1);
  Tween::DelayedCall(
      1,
      [this] {
        smearAni->Play();
        StartRoutine(TumokouhongTracking(smearAni));
      },
      this);
}

platform::Routine GameControl::Tumo() {
  platform::Ref<platform::Camera> camera(platform::Camera::Main());
  while (camera->fieldOfView > kZoomedFieldOfView) {
    camera->fieldOfView = camera->fieldOfView + (kZoomedFieldOfView - camera->fieldOfView) * 0.15f;
    co_yield nullptr;
  }
}

platform::Routine GameControl::TumokouhongTracking(platform::Ref<platform::Animation> animation) {
  using namespace platform;
  while ((*animation)["tumokouhong"]->NormalizedTime() <= 0.9f) co_yield nullptr;

  LevelUI::s_levelUI->GetSceneObject()->SetActive(false);

  Texture2D* shot = screenshot->CaptureCamera();
  const Rect photoRect{0, 0, static_cast<float>(static_cast<int>(screenshot->WHUV.x * screenshot->wProportion)),
                       static_cast<float>(static_cast<int>(screenshot->WHUV.y * screenshot->hProportion))};
  settlement->photo->SetSprite(Sprite::Create(shot, photoRect, Vector2{0, 0}));

  settlement->percentageCompletion = PlateControl::PercentageCompletion();
  settlement->GetSceneObject()->SetActive(true);
  settlement->m_Animator->SetBool("Win", Won());

  // The information tested after a wait was read before it.
  AnimatorStateInfo info = settlement->m_Animator->GetCurrentAnimatorStateInfo(0);
  while (!InStateNear(info, {"SettlementSuccessful", "SettlementFailure"})) {
    info = settlement->m_Animator->GetCurrentAnimatorStateInfo(0);
    co_yield nullptr;
  }
  StartRoutine(End());
  settlement->GetSceneObject()->SetActive(false);
}

platform::Routine GameControl::End() {
  using namespace platform;
  Tween::Move(Camera::Main()->GetSceneObject(), posTwo, 1);
  co_yield Seconds(1);

  const bool won = Won();
  std::vector<Animator*> found = girl->GetComponentsInChildren<Animator>(false);
  if (found.empty()) co_return;  // the stage lacks the reaction animator: the level does not advance
  std::vector<Ref<Animator>> animators(found.begin(), found.end());
  for (auto& animator : animators) {
    if (won) {
      animator->SetInteger("value", 1);
      win->SetActive(true);
    } else {
      animator->SetInteger("value", 2);
    }
  }

  Ref<Animator> reaction = animators.front();
  AnimatorStateInfo info = reaction->GetCurrentAnimatorStateInfo(0);
  while (!InStateNear(info, {"head_yes", "head_no"})) {
    info = reaction->GetCurrentAnimatorStateInfo(0);
    co_yield nullptr;
  }

  if (won && ++LevelUI::level >= LevelUI::kLevelCount) LevelUI::level = 0;
  LevelAds::BetweenLevels([] { Stages::Current().Load(LevelUI::level); });
}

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
