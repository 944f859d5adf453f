/*
 * Answers whether interaction is allowed by walking up the parents until an enabled group forbids
 * it; a null object or one without groups is allowed.
 */
#include "platform/ui/canvas_group.h"

namespace platform {

LIPSTICK_REGISTER(CanvasGroup, "CanvasGroup");

bool CanvasGroup::AllowsInteraction(const SceneObject* object) {
  for (const Transform* t = object ? object->GetTransform() : nullptr; t != nullptr; t = t->Parent())
    for (const CanvasGroup* group : t->GetSceneObject()->GetComponents<CanvasGroup>())
      if (group->Enabled() && !group->interactable_) return false;
  return true;
}

void CanvasGroup::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("alpha", alpha_, 0, 1);
  t.Field("blocksRaycasts", blocksRaycasts_);
  t.Field("interactable", interactable_);
  // Reading fills the field directly, bypassing SetAlpha, so its clamp is repeated here.
  if (t.Reading()) alpha_ = Mathf::Clamp01(alpha_);
}

}  // namespace platform
