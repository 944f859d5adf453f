/*
 * Turns pointer events into a tap sound. Down and up arrive at OnButtonPress as a flag, a click
 * arrives at OnClick, and each compares the play type, so a tap that sends all three events plays
 * the sound once in either mode.
 */
#include "libs/services/sound/common_sound_button.h"

#include "libs/services/sound/sound_manager_player.h"

LIPSTICK_REGISTER(CommonSoundButton, "CommonSoundButton",
                  [](auto& t) { t.Op("PlayTapSound", &CommonSoundButton::PlayTapSound); });

void CommonSoundButton::OnPointerDown(platform::PointerEventData&) { OnButtonPress(true); }
void CommonSoundButton::OnPointerUp(platform::PointerEventData&) { OnButtonPress(false); }
void CommonSoundButton::OnPointerClick(platform::PointerEventData&) { OnClick(); }

void CommonSoundButton::OnButtonPress(bool press) {
  if (m_soundPlayType == AudioPlayType::PressDown && press) PlayTapSound();
}

void CommonSoundButton::OnClick() {
  if (m_soundPlayType == AudioPlayType::Click) PlayTapSound();
}

void CommonSoundButton::PlayTapSound() {
  // With no player instance the tap is silent.
  if (SoundManagerPlayer* player = SoundManagerPlayer::Instance())
    player->PlaySound(m_commonSound, SoundType::SFX, false);
}

void CommonSoundButton::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("m_soundPlayType", m_soundPlayType);
  t.Field("m_commonSound", m_commonSound);
}
