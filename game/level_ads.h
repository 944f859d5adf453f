// Where the game shows ads, all through the ads facade: the banner from the
// start of every level, and an interstitial between levels after every N-th
// finished level (N is the SDK settings asset's interstitialLevelInterval;
// 0 turns interstitials off). The debug settings' skip-interstitial switch
// skips them, and their debug-log switch logs each decision. No ads at all,
// neither banner nor interstitials, while the debug settings' no-ads switch
// is on or the run asked for none (GameState::noAds, `--no-ads`). The count
// of finished levels belongs to the run (the engine's GameState).
#pragma once

#include <functional>

class LevelAds {
 public:
  // The placement of the interstitial between levels.
  static constexpr const char* kInterstitialLocation = "LevelEnd";

  // A level has started (its SDK set-up done): shows the banner.
  static void OnLevelStart();
  // A level has ended: counts it, then runs `next` (the next stage's load)
  // once, at once or when the interstitial shown before it has closed.
  static void BetweenLevels(std::function<void()> next);
  // Whether an interstitial is due after `finished` levels.
  static bool InterstitialDue(int finished);
  // The game shows no ads now.
  static bool AdsOff();
};
