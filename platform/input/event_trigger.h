// Stage-authored reactions to pointer events: each entry names an event
// ("PointerDown", "PointerUp", "PointerEnter", "PointerExit",
// "PointerClick", "BeginDrag", "Drag", "EndDrag") and the operations to call
// by name when it arrives:
//
//   { "type": "EventTrigger", "triggers": [
//       { "event": "PointerDown", "bindings": [ { "target": {"ref": "brush"}, "operation": "EmitRays" } ] },
//       { "event": "PointerUp",   "bindings": [ { "target": {"ref": "brush"}, "operation": "SetOldColor" } ] } ] }
//
// It handles every pointer event, so the events stop here rather than bubbling to the parents, whether or not an
// entry names them.
#pragma once

#include "platform/input/pointer_events.h"
#include "platform/scene/operation_binding.h"
#include "platform/scene/scene.h"

#include <string>
#include <vector>

namespace platform {

class EventTrigger final : public Behaviour,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
  LIPSTICK_OBJECT(EventTrigger, Behaviour)

 public:
  struct Entry {
    std::string event;
    std::vector<OperationBinding> bindings;
    void Transfer(FieldTransfer& t);
  };

  std::vector<Entry>& Triggers() { return triggers_; }

  void OnPointerDown(PointerEventData&) override { Fire("PointerDown"); }
  void OnPointerUp(PointerEventData&) override { Fire("PointerUp"); }
  void OnPointerEnter(PointerEventData&) override { Fire("PointerEnter"); }
  void OnPointerExit(PointerEventData&) override { Fire("PointerExit"); }
  void OnPointerClick(PointerEventData&) override { Fire("PointerClick"); }
  void OnBeginDrag(PointerEventData&) override { Fire("BeginDrag"); }
  void OnDrag(PointerEventData&) override { Fire("Drag"); }
  void OnEndDrag(PointerEventData&) override { Fire("EndDrag"); }

  void Awake() override;
  void Transfer(FieldTransfer& t) override;

 private:
  void Fire(const char* event) const;

  std::vector<Entry> triggers_;
};

}  // namespace platform
