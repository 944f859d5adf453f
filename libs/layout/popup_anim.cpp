#include "libs/layout/popup_anim.h"

#include "platform/base/log.h"

#include <algorithm>
#include <utility>

LIPSTICK_REGISTER(PopupAnim, "PopupAnim", [](auto& t) {
  t.Op("ShowUis", static_cast<void (PopupAnim::*)()>(&PopupAnim::ShowUis));
  t.Op("HideUI", static_cast<void (PopupAnim::*)()>(&PopupAnim::HideUI));
});

using platform::CanvasGroup;
using platform::Tween;
using platform::Vector3;

namespace {

constexpr const char* kScaleRoot = "UIRoot";
constexpr const char* kUnScaleRoot = "UnAnimRoot";

// The canvas group of the direct child named `name`, or nullptr.
CanvasGroup* ChildGroup(const platform::SceneObject& popup, const char* name) {
  for (const platform::Transform* child : popup.GetTransform()->Children())
    if (child->GetSceneObject()->Name() == name) return child->GetSceneObject()->GetComponent<CanvasGroup>();
  return nullptr;
}

}  // namespace

void PopupAnim::Awake() {
  ScaleCanvas = ChildGroup(*GetSceneObject(), kScaleRoot);
  UnScaleCanvas = ChildGroup(*GetSceneObject(), kUnScaleRoot);
}

bool PopupAnim::HasLayers(const char* operation) const {
  if (ScaleCanvas && UnScaleCanvas) return true;
  platform::Log::Error("PopupAnim->{}: popup [{}] needs the direct children \"{}\" and \"{}\" with a CanvasGroup; {}",
                       operation, GetSceneObject()->Name(), kScaleRoot, kUnScaleRoot,
                       ScaleCanvas ? "\"UnAnimRoot\" is missing" : "\"UIRoot\" is missing");
  return false;
}

void PopupAnim::SetBlocksRaycasts(bool blocks) {
  ScaleCanvas->SetBlocksRaycasts(blocks);
  UnScaleCanvas->SetBlocksRaycasts(blocks);
}

void PopupAnim::ShowUis(Callback OnOver) {
  if (!HasLayers("ShowUis")) return;
  SetBlocksRaycasts(false);
  if (useScaleEffect) {
    ScaleCanvas->GetTransform()->SetLocalScale(Vector3::Zero());
    Tween::ScaleLocal(ScaleCanvas->GetTransform(), toScale, scaleAniTime)
        .SetEase(scaleShowType)
        .SetIgnoreTimeScale(true);
  }
  if (useAlphaEffect) {
    for (CanvasGroup* layer : {ScaleCanvas.Get(), UnScaleCanvas.Get()}) {
      layer->SetAlpha(0);
      Tween::Alpha(layer, 1, alphaAniTime).SetEase(alphaShowType).SetIgnoreTimeScale(true);
    }
  }
  ScheduleEnd(Direction::Show, std::move(OnOver));
}

void PopupAnim::HideUI(Callback OnOver) {
  if (!HasLayers("HideUI")) return;
  SetBlocksRaycasts(false);
  if (useScaleEffect)
    Tween::ScaleLocal(ScaleCanvas->GetTransform(), Vector3::Zero(), scaleAniTime)
        .SetEase(scaleHideType)
        .SetIgnoreTimeScale(true);
  if (useAlphaEffect)
    for (CanvasGroup* layer : {ScaleCanvas.Get(), UnScaleCanvas.Get()})
      Tween::Alpha(layer, 0, alphaAniTime).SetEase(alphaHideType).SetIgnoreTimeScale(true);
  ScheduleEnd(Direction::Hide, std::move(OnOver));
}

void PopupAnim::ScheduleEnd(Direction direction, Callback OnOver) {
  if (pendingDirection_ != direction) {
    for (const platform::TweenHandle& pending : pendingEnds_) Tween::Cancel(pending);
    pendingEnds_.clear();
    pendingDirection_ = direction;
  }
  std::erase_if(pendingEnds_, [](const platform::TweenHandle& pending) { return !pending.IsRunning(); });
  pendingEnds_.push_back(Tween::DelayedCall(
      std::max(scaleAniTime, alphaAniTime),
      [this, OnOver = std::move(OnOver)] {
        if (ScaleCanvas && UnScaleCanvas) SetBlocksRaycasts(true);
        if (OnOver) OnOver();
      },
      this));
}

void PopupAnim::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("useAlphaEffect", useAlphaEffect);
  t.Field("alphaAniTime", alphaAniTime);
  platform::TransferEase(t, "alphaShowType", alphaShowType);
  platform::TransferEase(t, "alphaHideType", alphaHideType);
  t.Field("useScaleEffect", useScaleEffect);
  t.Field("scaleAniTime", scaleAniTime);
  platform::TransferEase(t, "scaleShowType", scaleShowType);
  platform::TransferEase(t, "scaleHideType", scaleHideType);
  t.Field("toScale", toScale);
}
