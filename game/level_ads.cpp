/*
 * Decides when ads appear and ties the interstitial to the change of level. BetweenLevels counts
 * the finished level, then hands the ads manager the next step and a condition that works out
 * whether an interstitial is to be shown.
 */
#include "game/level_ads.h"

#include "game/game_state.h"

#include "libs/ads/ads_manager.h"

#include "libs/core/debug/common_debug_data.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/sdk/publisher_sdk.h"

#include <utility>

using Brenn::Core::CommonDebugData;
using FerranoAds::AdsManager;

bool LevelAds::AdsOff() { return GameState::Current().noAds || CommonDebugData::NoAdsEnabled(); }

void LevelAds::OnLevelStart() {
  if (!AdsOff()) AdsManager::Instance()->ShowBanner();
}

bool LevelAds::InterstitialDue(int finished) {
  const int interval = platform::OrvoSdk::Config().interstitialLevelInterval;
  // An interval of 3 makes levels 3, 6 and 9 due; testing it above zero first keeps the remainder
  // from dividing by zero.
  return interval > 0 && finished > 0 && finished % interval == 0;
}

void LevelAds::BetweenLevels(std::function<void()> next) {
  const int finished = ++GameState::Current().finishedLevels;
  // The condition captures the count by value, so it judges the level just ended even if the
  // counter moves on.
  AdsManager::ShowInterstitials(kInterstitialLocation, std::move(next), [finished] {
    const bool due = !AdsOff() && InterstitialDue(finished);
    const bool skipped = due && CommonDebugData::SkipInterstitialEnabled();
    if (CommonDebugData::DebugLogEnabled())
      platform::Log::Info("LevelAds: {} levels finished, interstitial {}", finished,
                          skipped ? "skipped by the debug settings"
                          : due   ? "due"
                                  : "not due");
    return due && !skipped;
  });
}
