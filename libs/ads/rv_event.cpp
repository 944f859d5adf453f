#include "libs/ads/rv_event.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/sdk/publisher_sdk.h"

#include <utility>

namespace FerranoAds {

using platform::OrvoRewardedVideo;

RVEvent::RVEvent(std::string location, Callback resultCallBack, platform::Object* caller)
    : m_location(std::move(location)),
      m_resultCallBack(std::move(resultCallBack)),
      caller_(caller),
      hasCaller_(caller != nullptr) {}

RVEvent::~RVEvent() {
  // An engine that has gone took its SDK and the subscription with it.
  if (subscription_ != 0 && platform::Engine::Exists()) OrvoRewardedVideo::ReadyEvent().Remove(subscription_);
}

void RVEvent::RegisterRVStateChange(Callback stateChangeCallBack) {
  m_stateChangeCallBack = std::move(stateChangeCallBack);
  if (subscription_ != 0) return;  // already listening: one subscription per request
  subscription_ = OrvoRewardedVideo::ReadyEvent().Add([this, alive = std::weak_ptr<int>(alive_)](bool stateChange) {
    if (!alive.expired()) OnRvStateChange(stateChange);
  });
}

void RVEvent::UnRegisterRVStateChange() {
  m_stateChangeCallBack = nullptr;
  OrvoRewardedVideo::ReadyEvent().Remove(std::exchange(subscription_, 0));
}

void RVEvent::ShowRV() {
  // The SDK holds a shared request until it answers.
  std::shared_ptr<RVEvent> held = weak_from_this().lock();
  OrvoRewardedVideo::Show(m_location, [this, held = std::move(held), alive = std::weak_ptr<int>(alive_)](bool success) {
    if (!alive.expired()) OnSetResult(success);
  });
}

void RVEvent::OnRvStateChange(bool stateChange) {
  if (CallerGone()) {
    UnRegisterRVStateChange();
    return;
  }
  if (m_stateChangeCallBack) m_stateChangeCallBack(stateChange);
}

void RVEvent::OnSetResult(bool pSuccess) {
  platform::Log::Error("RV回调{}", pSuccess ? "True" : "False");
  if (CallerGone()) {
    UnRegisterRVStateChange();
    return;
  }
  if (m_resultCallBack) m_resultCallBack(pSuccess);
  if (pSuccess) UnRegisterRVStateChange();
}

}  // namespace FerranoAds
