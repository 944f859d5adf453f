#include "libs/layout/com_ui_drag_operation_control.h"

#include <algorithm>

LIPSTICK_REGISTER(ComUiDragOperationControl, "ComUiDragOperationControl");

void ComUiDragOperationControl::Drag(std::int32_t phase, platform::PointerEventData& event) {
  if (DragEvent) DragEvent(phase, event);
}

void ComUiDragOperationControl::OnPointerClick(platform::PointerEventData& event) {
  if (ClickEvent) ClickEvent(event);
}

void ComUiDragOperationControl::OnPointerDown(platform::PointerEventData& event) {
  if (PressEvent) PressEvent(true, event);
  ++m_touchNum;
}

void ComUiDragOperationControl::OnPointerUp(platform::PointerEventData& event) {
  if (PressEvent) PressEvent(false, event);
  m_touchNum = std::max(0, m_touchNum - 1);
  if (m_touchNum == 0 && NoPressEvent) NoPressEvent();
}
