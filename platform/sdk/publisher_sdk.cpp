/*
 * Simulates a publisher's advertising SDK inside the engine: interstitials, rewarded videos,
 * banners and a promotion flag, all driven by a configuration instead of a network. Calls from the
 * game change one shared PublisherSdkState and put their events into its pending queue.
 * DeliverSdkEvents later runs that queue, handles the close button and ends a full-screen ad whose
 * time is up. Handlers therefore run from DeliverSdkEvents and not inside the call that caused
 * them. Setup has to come first, as the ads and banners refuse to show before it.
 */
#include "platform/sdk/publisher_sdk.h"

#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"
#include "platform/sdk/publisher_sdk_state.h"

#include <cmath>
#include <utility>

namespace platform {

namespace detail {
// Counts up before returning, so the first subscription is 1. The counter is shared by the whole
// process, not kept per engine.
SdkSubscription NextSdkSubscription() {
  static SdkSubscription next = 0;
  return ++next;
}
}  // namespace detail

// Without a settings asset the configuration keeps its default values.
PublisherSdkState::PublisherSdkState() {
  if (const auto* settings = Resources::Current().Load<PublisherSdkSettings>("PublisherSdkSettings"))
    config = settings->config;
}

int PublisherSdkState::ScaledBannerHeight() const {
  // Without a usable reference width the height is taken as it is, which also avoids dividing by
  // zero. Otherwise it grows with the screen: height 100 at reference width 640 becomes 200 on a
  // screen 1280 wide.
  if (config.bannerReferenceWidth <= 0) return config.bannerHeight;
  const double scale = static_cast<double>(Screen::Width()) / config.bannerReferenceWidth;
  return static_cast<int>(std::lround(config.bannerHeight * scale));
}

namespace {

PublisherSdkState& State() { return Engine::Current().Service<PublisherSdkState>(); }

// Unscaled time, so an ad still runs out while the game has set its time scale to 0.
double Now() { return Engine::Current().GetTime().unscaledTime; }

void Queue(std::function<void()> delivery) { State().pending.push_back(std::move(delivery)); }

template <typename... Args>
void QueueEvent(SdkEvent<Args...>& event, Args... args) {
  // The arguments are copied and the event is held by reference, so the event must live until
  // delivery; the ones passed here are members of the state.
  Queue([&event, args...] { event.Invoke(args...); });
}

void QueueBannersReady() {
  PublisherSdkState& s = State();
  // Two flags mark two moments: reported is set on queueing and keeps Configure from queueing the
  // event again, delivered is set just before the handlers run, so that IsReady already answers
  // true inside them.
  s.bannersReadyReported = true;
  Queue([&s] {
    s.bannersReadyDelivered = true;
    s.bannersReady.Invoke();
  });
}

void QueueBannerStatus() {
  PublisherSdkState& s = State();
  // The height is worked out now, not at delivery: showing and hiding a banner in one frame
  // delivers its height and then 0.
  QueueEvent(s.bannerStatusChange, s.bannerShown ? s.ScaledBannerHeight() : 0);
}

// Interstitials and rewarded videos share one slot, so either kind blocks the other. An ad of 5
// seconds started at time 100 is due at 105. The caller stores its callback after this returns
// true.
bool StartFullScreen(FullScreenAd kind, float seconds, const std::string& location) {
  PublisherSdkState& s = State();
  if (s.showing != FullScreenAd::None) {
    Log::Warning("publisher SDK: an ad is already showing; \"{}\" is not shown", location);
    return false;
  }
  s.showing = kind;
  s.shownAt = Now();
  s.closesAt = s.shownAt + static_cast<double>(seconds);
  QueueEvent(s.modalViewShown);
  return true;
}

// Closes the full-screen ad whose time is up: the modal view closes, then
// the game gets its callback.
void CloseFullScreenIfDue(PublisherSdkState& s) {
  if (s.showing == FullScreenAd::None || Now() < s.closesAt) return;
  // The slot and both callbacks are emptied before any handler runs, so a handler may start the
  // next ad at once without its new callback being lost or called for the old ad.
  const FullScreenAd closed = std::exchange(s.showing, FullScreenAd::None);
  auto onContinue = std::exchange(s.onContinue, nullptr);
  auto onResult = std::exchange(s.onResult, nullptr);
  s.modalViewClosed.Invoke();
  if (closed == FullScreenAd::Interstitial && onContinue) detail::CallSdkHandler("OrvoInterstitials.Show", onContinue);
  if (closed == FullScreenAd::RewardedVideo && onResult) {
    // Read when the ad closes, so a Configure call made while the video runs still decides the
    // result.
    const bool result = s.config.rewardedVideoResult;
    detail::CallSdkHandler("OrvoRewardedVideo.Show", [&] { onResult(result); });
  }
}

}  // namespace

void DeliverSdkEvents(Engine& engine) {
  // Only looks the state up; without one there is nothing to deliver.
  auto* s = engine.FindService<PublisherSdkState>();
  if (s == nullptr) return;
  // What handlers queue now is for the next frame.
  auto due = std::exchange(s->pending, {});
  for (auto& delivery : due) delivery();
  // A press on the close button ends the ad now.
  const Rect close = FullScreenAdCloseButton(*s);
  // A rectangle without width means there is no button to press.
  if (close.width > 0 && Input::GetMouseButtonDown(0)) {
    const Vector3 at = Input::MousePosition();
    // Moving the end to the present makes the check below close the ad in this same call.
    if (close.Contains({at.x, at.y})) s->closesAt = Now();
  }
  CloseFullScreenIfDue(*s);
}

void OrvoSdk::Setup() {
  PublisherSdkState& s = State();
  // A repeated call changes nothing and queues no second round of events.
  if (s.setUp) return;
  s.setUp = true;
  Log::Info("publisher SDK: set up");
  if (s.config.bannersReady) QueueBannersReady();
  // Sent even when the value is false, so listeners learn the starting state either way; the
  // banner event above has no value and is sent only when banners are ready.
  QueueEvent(s.rewardedVideoReady, s.config.rewardedVideoReady);
  QueueEvent(s.promotionReady, s.config.promotionReady);
}

bool OrvoSdk::IsSetUp() { return State().setUp; }

const PublisherSdkConfig& OrvoSdk::Config() { return State().config; }

void OrvoSdk::Configure(const PublisherSdkConfig& config) {
  PublisherSdkState& s = State();
  const PublisherSdkConfig old = std::exchange(s.config, config);
  // Before Setup the new values are merely stored, and Setup reports them. Afterwards only
  // differences from the old configuration are reported.
  if (!s.setUp) return;
  if (config.rewardedVideoReady != old.rewardedVideoReady) QueueEvent(s.rewardedVideoReady, config.rewardedVideoReady);
  if (config.promotionReady != old.promotionReady) QueueEvent(s.promotionReady, config.promotionReady);
  if (config.bannersReady && !s.bannersReadyReported) QueueBannersReady();
  // Banners that stop being ready take the visible one down with a status of 0. The height is
  // compared only otherwise, so one call queues at most one status event.
  if (!config.bannersReady && s.bannerShown) {
    s.bannerShown = false;
    QueueBannerStatus();
  } else if (s.bannerShown && config.bannerHeight != old.bannerHeight) {
    QueueBannerStatus();
  }
}

bool OrvoInterstitials::IsReady() {
  const PublisherSdkState& s = State();
  return s.setUp && s.config.interstitialReady && s.showing == FullScreenAd::None;
}

bool OrvoInterstitials::Show(const std::string& location, std::function<void()> onContinue) {
  PublisherSdkState& s = State();
  // StartFullScreen comes last because it occupies the slot; it must not run when the SDK is not
  // set up or has no interstitial.
  const bool started = s.setUp && s.config.interstitialReady &&
                       StartFullScreen(FullScreenAd::Interstitial, s.config.interstitialSeconds, location);
  if (!started) {
    // A refused ad still calls onContinue, through the queue, so a game waiting for it carries on.
    // The call never happens inside Show itself.
    if (onContinue)
      Queue([onContinue = std::move(onContinue)] { detail::CallSdkHandler("OrvoInterstitials.Show", onContinue); });
    return false;
  }
  Log::Info("publisher SDK: interstitial at \"{}\"", location);
  s.onContinue = std::move(onContinue);
  return true;
}

bool OrvoInterstitials::IsShowing() { return State().showing == FullScreenAd::Interstitial; }

bool OrvoRewardedVideo::IsReady() {
  const PublisherSdkState& s = State();
  return s.setUp && s.config.rewardedVideoReady;
}

bool OrvoRewardedVideo::Show(const std::string& location, std::function<void(bool)> onResult) {
  PublisherSdkState& s = State();
  const bool started = s.setUp && s.config.rewardedVideoReady &&
                       StartFullScreen(FullScreenAd::RewardedVideo, s.config.rewardedVideoSeconds, location);
  if (!started) {
    // A refusal reaches the game twice: as the return value now and as a result of false from the
    // queue, so no reward is given.
    if (onResult)
      Queue([onResult = std::move(onResult)] {
        detail::CallSdkHandler("OrvoRewardedVideo.Show", [&] { onResult(false); });
      });
    return false;
  }
  Log::Info("publisher SDK: rewarded video at \"{}\"", location);
  s.onResult = std::move(onResult);
  return true;
}

bool OrvoRewardedVideo::IsShowing() { return State().showing == FullScreenAd::RewardedVideo; }

SdkEvent<bool>& OrvoRewardedVideo::ReadyEvent() { return State().rewardedVideoReady; }

bool OrvoBanners::Show() {
  PublisherSdkState& s = State();
  if (!s.setUp || !s.config.bannersReady) return false;
  // Already shown counts as success, but no status event is queued as nothing changed.
  if (s.bannerShown) return true;
  s.bannerShown = true;
  QueueBannerStatus();
  return true;
}

bool OrvoBanners::Hide() {
  PublisherSdkState& s = State();
  if (!s.setUp) return false;
  // Hiding a hidden banner succeeds silently; false means only that Setup has not run.
  if (!s.bannerShown) return true;
  s.bannerShown = false;
  QueueBannerStatus();
  return true;
}

bool OrvoBanners::IsShown() { return State().bannerShown; }

bool OrvoBanners::IsReady() {
  const PublisherSdkState& s = State();
  // Turns true with the delivery of the ready event, not at Setup, and false again if the
  // configuration withdraws banners.
  return s.bannersReadyDelivered && s.config.bannersReady;
}

int OrvoBanners::GetHeight() {
  const PublisherSdkState& s = State();
  // Computed afresh from the current screen width, so after a resize it can differ from the height
  // last sent with the status event.
  return s.bannerShown ? s.ScaledBannerHeight() : 0;
}

SdkEvent<int>& OrvoBanners::StatusChangeEvent() { return State().bannerStatusChange; }
SdkEvent<>& OrvoBanners::BannersReadyEvent() { return State().bannersReady; }
SdkEvent<>& OrvoBanners::ModalViewShownEvent() { return State().modalViewShown; }
SdkEvent<>& OrvoBanners::ModalViewClosedEvent() { return State().modalViewClosed; }

bool OrvoPromotion::IsReady() {
  const PublisherSdkState& s = State();
  return s.setUp && s.config.promotionReady;
}

SdkEvent<bool>& OrvoPromotion::ReadyEvent() { return State().promotionReady; }

}  // namespace platform
