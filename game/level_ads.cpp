#include "game/level_ads.h"

#include "ads/ads_manager.h"

#include "platform/sdk/publisher_sdk.h"

#include <utility>

using FerranoAds::AdsManager;

void LevelAds::OnLevelStart() { AdsManager::Instance()->ShowBanner(); }

bool LevelAds::InterstitialDue(int finished) {
  const int interval = platform::OrvoSdk::Config().interstitialLevelInterval;
  return interval > 0 && finished > 0 && finished % interval == 0;
}

void LevelAds::BetweenLevels(std::function<void()> next) {
  const int finished = ++finishedLevels;
  AdsManager::ShowInterstitials(kInterstitialLocation, std::move(next),
                                [finished] { return InterstitialDue(finished); });
}
