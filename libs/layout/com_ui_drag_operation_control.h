// Forwards a UI element's pointer events to plain callbacks and counts the
// pointers that are down on it:
//   DragEvent(phase, event)   phase 0 drag begins, 1 drag moves, 2 drag ends
//   ClickEvent(event)
//   PressEvent(down, event)   true on pointer down, false on pointer up
//   NoPressEvent()            a pointer up left no pointer down on it
// An empty callback is skipped. A pointer up without a pointer down keeps the
// count at 0 and still calls NoPressEvent.
#pragma once

#include "platform/input/pointer_events.h"
#include "platform/scene/scene.h"

#include <cstdint>
#include <functional>

class ComUiDragOperationControl : public platform::Behaviour,
                                  public platform::IBeginDragHandler,
                                  public platform::IDragHandler,
                                  public platform::IEndDragHandler,
                                  public platform::IPointerClickHandler,
                                  public platform::IPointerDownHandler,
                                  public platform::IPointerUpHandler {
  LIPSTICK_OBJECT(ComUiDragOperationControl, platform::Behaviour)

 public:
  enum DragPhase : std::int32_t { Begin = 0, Move = 1, End = 2 };

  std::function<void(std::int32_t phase, platform::PointerEventData& event)> DragEvent;
  std::function<void(platform::PointerEventData& event)> ClickEvent;
  std::function<void(bool down, platform::PointerEventData& event)> PressEvent;
  std::function<void()> NoPressEvent;

  // Pointers down on the element now.
  std::int32_t TouchCount() const { return m_touchNum; }

  void OnBeginDrag(platform::PointerEventData& event) override { Drag(Begin, event); }
  void OnDrag(platform::PointerEventData& event) override { Drag(Move, event); }
  void OnEndDrag(platform::PointerEventData& event) override { Drag(End, event); }
  void OnPointerClick(platform::PointerEventData& event) override;
  void OnPointerDown(platform::PointerEventData& event) override;
  void OnPointerUp(platform::PointerEventData& event) override;

 private:
  void Drag(std::int32_t phase, platform::PointerEventData& event);

  std::int32_t m_touchNum = 0;
};
