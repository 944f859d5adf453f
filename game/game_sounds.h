// The game's sounds (resource paths, made by tools/make_sounds.py) and the
// calls that play them through the sound player at their moments: the music
// from the start of a level, a tool picked up, painting, released and its
// colour committed, the score counting up, and the win or loss.
#pragma once

namespace GameSounds {

inline constexpr const char* kTap = "sounds/tap";
inline constexpr const char* kPickUp = "sounds/pick_up";
inline constexpr const char* kRelease = "sounds/release";
inline constexpr const char* kPaintLoop = "sounds/paint_loop";
inline constexpr const char* kCommit = "sounds/commit";
inline constexpr const char* kCountTick = "sounds/count_tick";
inline constexpr const char* kWin = "sounds/win";
inline constexpr const char* kLose = "sounds/lose";
inline constexpr const char* kMusic = "sounds/music_loop";

// Each does nothing once the application has begun to quit.
void PlayEffect(const char* path);
// A looping effect, started unless it plays already.
void StartLoop(const char* path);
void StopEffect(const char* path);
// The music loop, started unless it plays already (it carries on across stages).
void StartMusic();

}  // namespace GameSounds
