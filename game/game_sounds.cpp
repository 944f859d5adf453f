/*
 * Forwards sound requests to the shared SoundManagerPlayer, looked up on each call; without a
 * player they do nothing, so callers need no check.
 */
#include "game/game_sounds.h"

#include "libs/services/sound/sound_manager_player.h"

namespace GameSounds {

void PlayEffect(const char* path) {
  if (SoundManagerPlayer* player = SoundManagerPlayer::Instance()) player->PlaySound(path, SoundType::SFX, false);
}

// A loop that is already playing is left alone, so repeated calls neither restart nor double it.
void StartLoop(const char* path) {
  SoundManagerPlayer* player = SoundManagerPlayer::Instance();
  if (player != nullptr && !player->IsPlaying(path, SoundType::SFX)) player->PlaySound(path, SoundType::SFX, true);
}

void StopEffect(const char* path) {
  if (SoundManagerPlayer* player = SoundManagerPlayer::Instance()) player->StopSFX(path);
}

void StartMusic() {
  SoundManagerPlayer* player = SoundManagerPlayer::Instance();
  if (player != nullptr && !player->IsPlaying(kMusic, SoundType::BGM)) player->PlaySound(kMusic, SoundType::BGM, true);
}

}  // namespace GameSounds
