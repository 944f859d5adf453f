// The game's facade over the publisher SDK: interstitials, rewarded-video
// requests, the banner and (not yet) cross-promotion, and the SDK's banner
// events, which it logs and from which it learns that banners are ready.
//
// A plain singleton: made on the first read of AdsManager::Instance() (once
// per engine, as every singleton) and from then on subscribed to the SDK's
// banner events for good. Made after the SDK has reported ready banners, it
// asks the SDK, so it knows as well as one made before.
//
//   AdsManager::ShowInterstitials("LevelEnd", [] { LoadNextLevel(); }, [] { return LevelsSinceAd() >= 3; });
//   AdsManager::Instance()->ShowBanner();
#pragma once

#include "libs/ads/rv_event.h"

#include "libs/core/singleton/default_singletons.h"
#include "libs/core/singleton/singleton_interfaces.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace FerranoAds {

class AdsManager : public Brenn::Core::Singleton::GeneralDefaultSingleton<AdsManager>,
                   public Brenn::Core::Singleton::ISingletonCreateHandler {
 public:
  AdsManager() = default;

  // Called once by the singleton framework right after creation.
  void OnSingletonCreated() override;

  // Shows an interstitial at `location` when `conditions` (if given) allows
  // it and one is ready; `callback` then belongs to the SDK, which calls it
  // when the game may go on. Otherwise `callback` runs at once, so the
  // caller's flow goes on as if the ad had come and gone.
  static void ShowInterstitials(const std::string& location, std::function<void()> callback,
                                std::function<bool()> conditions);

  // A new rewarded-video request for `location`, already listening to
  // availability changes with `OnRvStateChange`; it shows nothing until its
  // ShowRV(). With a `caller`, nothing is passed on once that object is gone.
  std::shared_ptr<RVEvent> SubmitShowRVTask(const std::string& location, RVEvent::Callback OnRvCallBack,
                                            RVEvent::Callback OnRvStateChange, platform::Object* caller = nullptr);

  // The SDK's answers.
  bool ShowBanner();
  bool HideBanner();
  std::int32_t GetBannerHeight();
  // False until the SDK has reported ready banners once; never false again.
  bool BannerIsReady() const { return m_bannerIsReady; }

  // Cross-promotion is not offered yet: does nothing.
  void ShowPromotion() {}

 private:
  void RegisterBannerEvents();
  void OnBannerStatusChange(std::int32_t adHeight);
  void OnBannerReady();
  void OnBannersModalViewShownEvent();
  void OnBannersModalViewClosedEvent();
  // The promotion's ready event; nothing registers it while promotion is not offered.
  void RegisterPromotionEvents();
  void OrvoPromotion_ReadyEvent(bool result);

  bool m_bannerIsReady = false;
};

}  // namespace FerranoAds
