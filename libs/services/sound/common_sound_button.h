// A tap sound for a UI element: plays `m_commonSound` on the effects layer
// when the pointer goes down on it (PressDown) or when it is clicked (Click).
#pragma once

#include "platform/input/pointer_events.h"
#include "platform/scene/scene.h"

#include <string>

class CommonSoundButton : public platform::Behaviour,
                          public platform::IPointerDownHandler,
                          public platform::IPointerUpHandler,
                          public platform::IPointerClickHandler {
  LIPSTICK_OBJECT(CommonSoundButton, platform::Behaviour)

 public:
  enum class AudioPlayType { PressDown = 0, Click = 1 };

  AudioPlayType m_soundPlayType = AudioPlayType::Click;
  // Resource-folder path of the tap sound.
  std::string m_commonSound;

  void OnPointerDown(platform::PointerEventData& event) override;
  void OnPointerUp(platform::PointerEventData& event) override;
  void OnPointerClick(platform::PointerEventData& event) override;

  void PlayTapSound();

  void Transfer(platform::FieldTransfer& t) override;

 protected:
  virtual void OnButtonPress(bool press);
  virtual void OnClick();
  void OnButtonClick() { OnClick(); }
};
