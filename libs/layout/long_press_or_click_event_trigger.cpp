#include "libs/layout/long_press_or_click_event_trigger.h"

#include "platform/scene/time.h"

LIPSTICK_REGISTER(LongPressOrClickEventTrigger, "LongPressOrClickEventTrigger");

namespace {
void Call(const std::function<void()>& callback) {
  if (callback) callback();
}
}  // namespace

void LongPressOrClickEventTrigger::OnPointerDown(platform::PointerEventData&) {
  timePressStarted = platform::Time::Elapsed();
  isPointerDown = true;
  longPressTriggered = false;
  lastPressWasLong_ = false;
  Call(OnPointDown);
}

void LongPressOrClickEventTrigger::OnPointerUp(platform::PointerEventData&) {
  EndPress();
  Call(OnPointUp);
}

void LongPressOrClickEventTrigger::OnPointerExit(platform::PointerEventData&) { EndPress(); }

void LongPressOrClickEventTrigger::OnPointerClick(platform::PointerEventData&) {
  if (longPressTriggered || lastPressWasLong_) return;
  Call(OnClick);
}

void LongPressOrClickEventTrigger::EndPress() {
  lastPressWasLong_ = lastPressWasLong_ || longPressTriggered;
  isPointerDown = false;
  longPressTriggered = false;
}

void LongPressOrClickEventTrigger::Update() {
  if (isPointerDown && !longPressTriggered) {
    if (platform::Time::Elapsed() - timePressStarted <= durationThreshold) return;
    longPressTriggered = true;
    _fixInterval = kFixInterval;
  }
  if (!longPressTriggered || _fixInterval <= 0) return;
  if (--_fixInterval == 0) Call(OnLongPress);
}

void LongPressOrClickEventTrigger::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("durationThreshold", durationThreshold);
}
