// A button: a click on it, while it and its canvas groups are interactable,
// invokes its onClick bindings in order (operations by name that the stage
// file binds, e.g. the level's PaintedFinish).
#pragma once

#include "platform/input/pointer_events.h"
#include "platform/scene/operation_binding.h"
#include "platform/scene/scene.h"

#include <vector>

namespace platform {

class Button final : public Behaviour, public IPointerClickHandler {
  LIPSTICK_OBJECT(Button, Behaviour)

 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // Its own flag and every canvas group above it allow interaction.
  bool IsInteractable() const;

  std::vector<OperationBinding>& OnClick() { return onClick_; }

  void OnPointerClick(PointerEventData& event) override;
  void Transfer(FieldTransfer& t) override;

 private:
  bool interactable_ = true;
  std::vector<OperationBinding> onClick_;
};

}  // namespace platform
