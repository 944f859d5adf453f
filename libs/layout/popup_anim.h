// Shows and hides a popup window in two layers: the content, the direct child
// "UIRoot", scales and fades; the direct child "UnAnimRoot" (a backdrop) only
// fades. Each layer needs a CanvasGroup.
//
// While an animation runs both layers let pointer rays through; when it is
// over they block them again and the caller's OnOver runs. The tweens run
// in unscaled time, so a paused game still sees its popups move; the end
// waits in scaled time (a delayed call that belongs to the popup, so it ends
// with it). Neither operation stops tweens still running on the layers, or
// activates or deactivates the popup: that is for OnOver or the caller.
//
// A show or hide that starts while the other is still pending cancels the
// other's end call: a popup hidden while it was showing never runs the
// show's OnOver afterwards, nor re-blocks rays for it.
//
// Stages call ShowUis and HideUI by name (for example from an animation
// event) without an OnOver.
#pragma once

#include "platform/scene/scene.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"

#include <functional>
#include <vector>

class PopupAnim : public platform::Behaviour {
  LIPSTICK_OBJECT(PopupAnim, platform::Behaviour)

 public:
  using Callback = std::function<void()>;

  platform::Ref<platform::CanvasGroup> ScaleCanvas;
  platform::Ref<platform::CanvasGroup> UnScaleCanvas;
  bool useAlphaEffect = true;
  float alphaAniTime = 0.2f;
  platform::Ease alphaShowType = platform::Ease::InQuad;
  platform::Ease alphaHideType = platform::Ease::OutQuad;
  bool useScaleEffect = true;
  float scaleAniTime = 0.35f;
  platform::Ease scaleShowType = platform::Ease::OutBack;
  platform::Ease scaleHideType = platform::Ease::InBack;
  platform::Vector3 toScale = platform::Vector3::One();

  void ShowUis(Callback OnOver);
  void HideUI(Callback OnOver);
  // For stages: the same without OnOver.
  void ShowUis() { ShowUis(nullptr); }
  void HideUI() { HideUI(nullptr); }

  void Awake() override;
  void Transfer(platform::FieldTransfer& t) override;

 private:
  enum class Direction { None, Show, Hide };

  // Both layers are there; otherwise logs an error naming what is missing.
  bool HasLayers(const char* operation) const;
  void SetBlocksRaycasts(bool blocks);
  // Cancels the pending end calls of the other direction, then schedules
  // this one after the longer of the two durations (even with the effects
  // switched off, the layers wait that long).
  void ScheduleEnd(Direction direction, Callback OnOver);

  // End calls not yet run, all of one direction.
  std::vector<platform::TweenHandle> pendingEnds_;
  Direction pendingDirection_ = Direction::None;
};
