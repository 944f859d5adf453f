// A UI element that tells a long press from a click. Subscribers:
// OnPointDown and OnPointUp with the pointer, OnClick for a press released
// over the element before the threshold, OnLongPress once per press held for
// longer than `durationThreshold` seconds of game (scaled) time.
//
// When each hook runs: pointer down, up, exit and click arrive in the input
// step; the frame tick watches the press. The frame tick in which the press
// passes the threshold marks it long and counts down two more ticks, and
// OnLongPress fires on the second of them if the pointer is still down on
// the element. Pointer up and exit end the press at any point.
//
// A press that passed the threshold is never followed by OnClick: the
// pointer's up comes before its click, so the press remembers that it was
// long until the next pointer down.
#pragma once

#include "platform/input/pointer_events.h"
#include "platform/scene/scene.h"

#include <functional>

class LongPressOrClickEventTrigger : public platform::Behaviour,
                                     public platform::IPointerDownHandler,
                                     public platform::IPointerUpHandler,
                                     public platform::IPointerExitHandler,
                                     public platform::IPointerClickHandler {
  LIPSTICK_OBJECT(LongPressOrClickEventTrigger, platform::Behaviour)

 public:
  // Frame ticks between passing the threshold and firing OnLongPress.
  static constexpr int kFixInterval = 3;

  float durationThreshold = 1;

  std::function<void()> OnLongPress;
  std::function<void()> OnClick;
  std::function<void()> OnPointDown;
  std::function<void()> OnPointUp;

  bool IsPointerDown() const { return isPointerDown; }
  bool LongPressTriggered() const { return longPressTriggered; }

  void OnPointerDown(platform::PointerEventData& event) override;
  void OnPointerUp(platform::PointerEventData& event) override;
  void OnPointerExit(platform::PointerEventData& event) override;
  void OnPointerClick(platform::PointerEventData& event) override;
  void Update() override;
  void Transfer(platform::FieldTransfer& t) override;

 private:
  // Clears the press and keeps whether it had turned long.
  void EndPress();

  bool isPointerDown = false;
  bool longPressTriggered = false;
  float timePressStarted = 0;
  int _fixInterval = 0;
  // The last press passed the threshold; its click is not one.
  bool lastPressWasLong_ = false;
};
