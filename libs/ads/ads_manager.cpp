/*
 * Forwards the game's ad calls to the publisher SDK and follows its banner events. On creation it
 * first asks whether banners are ready and then subscribes; from then on OnBannerReady can set the
 * same flag, while the other banner handlers just log. Interstitials use a static path without
 * instance state, and each rewarded-video request gets an RVEvent of its own.
 */
#include "libs/ads/ads_manager.h"

#include "platform/base/log.h"
#include "platform/sdk/publisher_sdk.h"

#include <utility>

namespace FerranoAds {

using platform::Log;
using platform::OrvoBanners;

void AdsManager::OnSingletonCreated() {
  // A facade made after the SDK's banners-ready event learns it by asking.
  m_bannerIsReady = OrvoBanners::IsReady();
  RegisterBannerEvents();
}

void AdsManager::ShowInterstitials(const std::string& location, std::function<void()> callback,
                                   std::function<bool()> conditions) {
  // A missing condition counts as consent. When the condition refuses, the SDK is not asked at
  // all.
  const bool allowed = !conditions || conditions();
  if (allowed && platform::OrvoInterstitials::IsReady()) {
    Log::Info("<color=#00ff00>{0}</color>", "OrvoInterstitials.Show");
    // The callback is moved away here, so the early return also keeps the emptied function from
    // being used below.
    const bool started = platform::OrvoInterstitials::Show(location, std::move(callback));
    Log::Info("<color=#00ff00>{0}</color>{1}", "OrvoInterstitials.Show-end;", started ? "True" : "False");
    return;
  }
  if (callback) callback();
}

std::shared_ptr<RVEvent> AdsManager::SubmitShowRVTask(const std::string& location, RVEvent::Callback OnRvCallBack,
                                                      RVEvent::Callback OnRvStateChange, platform::Object* caller) {
  auto request = std::make_shared<RVEvent>(location, std::move(OnRvCallBack), caller);
  // The listener is attached before the request is handed out. The manager keeps no pointer to the
  // request.
  request->RegisterRVStateChange(std::move(OnRvStateChange));
  return request;
}

bool AdsManager::ShowBanner() { return OrvoBanners::Show(); }
bool AdsManager::HideBanner() { return OrvoBanners::Hide(); }
std::int32_t AdsManager::GetBannerHeight() { return OrvoBanners::GetHeight(); }

void AdsManager::RegisterBannerEvents() {
  // The handlers capture this and their subscription ids are not kept, so the manager must live as
  // long as the SDK can raise these events.
  OrvoBanners::StatusChangeEvent().Add([this](int adHeight) { OnBannerStatusChange(adHeight); });
  OrvoBanners::BannersReadyEvent().Add([this] { OnBannerReady(); });
  OrvoBanners::ModalViewShownEvent().Add([this] { OnBannersModalViewShownEvent(); });
  OrvoBanners::ModalViewClosedEvent().Add([this] { OnBannersModalViewClosedEvent(); });
}

void AdsManager::OnBannerStatusChange(std::int32_t adHeight) {
  Log::Info("OnBannerStatusChange(AD Height) : {}", adHeight);
}

void AdsManager::OnBannerReady() {
  m_bannerIsReady = true;
  Log::Info("OnBannerReady");
}

void AdsManager::OnBannersModalViewShownEvent() { Log::Info("OnBannersModalViewShownEvent"); }

void AdsManager::OnBannersModalViewClosedEvent() { Log::Info("OnBannersModalViewClosedEvent"); }

void AdsManager::RegisterPromotionEvents() {
  platform::OrvoPromotion::ReadyEvent().Add([this](bool result) { OrvoPromotion_ReadyEvent(result); });
}

void AdsManager::OrvoPromotion_ReadyEvent(bool) {}

}  // namespace FerranoAds
