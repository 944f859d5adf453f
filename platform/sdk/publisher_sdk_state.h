// Per-engine state of the local publisher SDK, shared by its entry points
// (publisher_sdk.cpp) and its placeholder drawing (publisher_sdk_overlay.cpp).
#pragma once

#include "platform/render/screen_overlay.h"
#include "platform/sdk/publisher_sdk_settings.h"
#include "platform/sdk/sdk_event.h"

#include <functional>
#include <vector>

namespace platform {

enum class FullScreenAd { None, Interstitial, RewardedVideo };

struct PublisherSdkState {
  // Reads the settings asset from the resource folder, if there is one.
  PublisherSdkState();

  PublisherSdkConfig config;
  bool setUp = false;
  bool bannerShown = false;
  bool bannersReadyReported = false;
  // The banners-ready event has reached its subscribers.
  bool bannersReadyDelivered = false;

  FullScreenAd showing = FullScreenAd::None;
  double shownAt = 0;  // unscaled seconds
  double closesAt = 0;
  std::function<void()> onContinue;
  std::function<void(bool)> onResult;

  // Deliveries queued for the next frame's input step, in call order.
  std::vector<std::function<void()>> pending;

  SdkEvent<bool> rewardedVideoReady{"OrvoRewardedVideo.ReadyEvent"};
  SdkEvent<int> bannerStatusChange{"OrvoBanners.StatusChangeEvent"};
  SdkEvent<> bannersReady{"OrvoBanners.BannersReadyEvent"};
  SdkEvent<> modalViewShown{"OrvoBanners.ModalViewShownEvent"};
  SdkEvent<> modalViewClosed{"OrvoBanners.ModalViewClosedEvent"};
  SdkEvent<bool> promotionReady{"OrvoPromotion.ReadyEvent"};

  // The configured banner height scaled to the screen's width.
  int ScaledBannerHeight() const;
};

class Engine;

// Frame step 1, after the input: the deliveries queued in earlier frames,
// and the end of a full-screen ad whose time is up.
void DeliverSdkEvents(Engine& engine);
// The house ads of the banner and the full-screen ads, drawn over the UI.
void AddSdkPlaceholders(std::vector<ScreenQuad>& out);
// Where the showing full-screen ad's close button is, once it shows; a rectangle of
// width 0 before then or when no full-screen ad shows.
Rect FullScreenAdCloseButton(const PublisherSdkState& s);

}  // namespace platform
