#include "game/tool_control.h"

#include "game/game_sounds.h"
#include "game/plate_control.h"

#include "platform/paint/paint.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"

LIPSTICK_REGISTER(ToolControl, "ToolControl", [](auto& t) { t.Op("SetColor", &ToolControl::SetColor); });

namespace {
constexpr float kFirstTick = 0.1f;
constexpr float kTickRate = 0.05f;
constexpr float kCommitBelow = 75;
constexpr float kLowestProportion = 50;
constexpr float kReturnSeconds = 1;
}  // namespace

void ToolControl::Start() {
  using namespace platform;
  Point = GetComponent<PaintDecal>();
  hitBetween = GetComponent<HitBetween>();
  oldPosition = GetTransform()->Position();
  oldEul = GetTransform()->EulerAngles();
  headOldPos = head->LocalPosition();
  auto* headRenderer = head->GetComponent<MeshRenderer>();
  Material* headMaterial = Material::CopyOf(*headRenderer->GetMaterial());
  headMaterial->SetColor(ToColor(lipstickColor32));
  headRenderer->SetMaterial(headMaterial);
  Point->color = ToColor(lipstickColor32);
}

void ToolControl::OnBeginDrag(platform::PointerEventData&) {
  using namespace platform;
  // Caught on its way home: the return would fight the drag.
  StopTweens(GetTransform());
  StopTweens(model.Get());
  StopTweens(head.Get());
  held_ = true;
  NoteDragBegun();
  GetTransform()->SetEulerAngles(dragEul);
  model->SetLocalPosition(movePos);
  screenPoint = Camera::Main()->WorldToScreenPoint(GetTransform()->Position());
  InvokeRepeating("SetColor", kFirstTick, kTickRate);
  hitBetween->SetEnabled(true);
  proportion = 100;
  GameSounds::PlayEffect(GameSounds::kPickUp);
}

void ToolControl::OnDrag(platform::PointerEventData&) {
  if (held_) GetTransform()->SetPosition(PointerWorldPoint(screenPoint.z));
}

void ToolControl::SetColor() {
  using namespace platform;
  Transform* pointA = hitBetween->pointA.Get();
  RaycastHit hit;
  if (!Physics::Raycast(Ray(pointA->Position(), pointA->Forward()), hit)) {
    GameSounds::StopEffect(GameSounds::kPaintLoop);
    return;
  }
  GameSounds::StartLoop(GameSounds::kPaintLoop);
  if (proportion > kLowestProportion) proportion -= 1;
  Point->color = ToColor(PlateControl::StrokeColor(lipstickColor32, proportion));
  if (head->LocalPosition().y > 0) {
    head->SetLocalPosition(head->LocalPosition() - headMoveValue);
    model->SetLocalPosition(model->LocalPosition() + headMoveValue);
  }
}

void ToolControl::OnEndDrag(platform::PointerEventData&) { Release(); }

void ToolControl::Release() {
  using namespace platform;
  if (!held_) return;
  held_ = false;
  hitBetween->SetEnabled(false);
  GameSounds::StopEffect(GameSounds::kPaintLoop);
  GameSounds::PlayEffect(GameSounds::kRelease);
  if (PlateControl::IsEmpty() || proportion < kCommitBelow) {
    PlateControl::CommitMix(lipstickColor32, proportion);
    GameSounds::PlayEffect(GameSounds::kCommit);
  }
  Point->color = ToColor(lipstickColor32);
  CancelInvoke();
  Tween::Move(GetTransform(), oldPosition, kReturnSeconds);
  Tween::Rotate(GetTransform(), oldEul, kReturnSeconds);
  Tween::MoveLocal(model.Get(), Vector3::Zero(), kReturnSeconds);
  // The head grows back once the tool is home.
  Ref<Transform> headRef = head;
  const Vector3 rest = headOldPos;
  Tween::DelayedCall(
      kReturnSeconds,
      [headRef, rest] {
        if (headRef) Tween::MoveLocal(headRef.Get(), rest, kReturnSeconds);
      },
      this);
}

void ToolControl::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("lipstickColor32", lipstickColor32);
  t.Field("dragEul", dragEul);
  t.Field("model", model);
  t.Field("movePos", movePos);
  t.Field("head", head);
  t.Field("headMoveValue", headMoveValue);
}
