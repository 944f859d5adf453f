// Alpha and pointer settings for a UI element and everything below it.
// Groups multiply down the hierarchy: an element's alpha is the product of
// the alphas of the enabled groups on it and its parents, it takes pointer
// rays only if none of them clears `blocksRaycasts`, and its controls are
// interactable only if none of them clears `interactable`.
#pragma once

#include "platform/scene/scene.h"

namespace platform {

class CanvasGroup final : public Behaviour {
  LIPSTICK_OBJECT(CanvasGroup, Behaviour)

 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = Mathf::Clamp01(alpha); }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }

  // Whether the enabled groups on `object` and its parents let it be
  // interacted with.
  static bool AllowsInteraction(const SceneObject* object);

  void Transfer(FieldTransfer& t) override;

 private:
  float alpha_ = 1;
  bool blocksRaycasts_ = true;
  bool interactable_ = true;
};

}  // namespace platform
