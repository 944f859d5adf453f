// The publisher SDK (Orvo): ads and app services, as a local stand-in for
// the ad network. It keeps the SDK's shape: static entry points, events as
// subscriber lists, and everything it reports - events and the callbacks
// handed to Show - arrives asynchronously on the main thread, at the start
// of a later frame (the input step), never inside the call that caused it.
//
// Availability, the banner height and how long full-screen ads stay up come
// from PublisherSdkSettings (publisher_sdk_settings.h). Nothing is available
// before Setup(). In the window the SDK draws placeholders over the game: a
// grey strip of the banner height at the bottom of the safe area (above a
// phone's home indicator, as ad networks place bottom banners) while the
// banner shows, and a dark screen with a panel while an interstitial or
// rewarded video shows.
//
// Full-screen ads cover the banner, so they report the banner events "modal
// view shown" when they appear and "modal view closed" when they go, just
// before the game's callback.
#pragma once

#include "platform/sdk/publisher_sdk_settings.h"
#include "platform/sdk/sdk_event.h"

#include <functional>
#include <string>

namespace platform {

class OrvoSdk {
 public:
  // The first call makes ads available as configured and reports the
  // initial availability (banners ready, rewarded-video and promotion ready
  // events); later calls (one per level start) change nothing.
  static void Setup();
  static bool IsSetUp();

  static const PublisherSdkConfig& Config();
  // Replaces the configuration (tests, developer menus); once set up, each
  // change of availability is reported by its event.
  static void Configure(const PublisherSdkConfig& config);
};

class OrvoInterstitials {
 public:
  // True when an interstitial can be shown now.
  static bool IsReady();
  // Starts an interstitial at `location`; `onContinue` runs when it has
  // closed. When it cannot start (not ready, another ad up) the result is
  // false and `onContinue` still runs in the next frame, so the game never
  // waits on an ad that will not come.
  static bool Show(const std::string& location, std::function<void()> onContinue);
  static bool IsShowing();
};

class OrvoRewardedVideo {
 public:
  static bool IsReady();
  // Starts a rewarded video at `location`; `onResult` runs once with the
  // viewing result (false, in the next frame, when the video cannot start).
  static bool Show(const std::string& location, std::function<void(bool)> onResult);
  static bool IsShowing();
  // Each change of rewarded-video availability.
  static SdkEvent<bool>& ReadyEvent();
};

class OrvoBanners {
 public:
  // Accepted (true) once set up with banners available; a status change
  // with the banner height follows. Showing a shown banner changes nothing.
  static bool Show();
  // Accepted once set up; a status change with height 0 follows if the
  // banner was shown.
  static bool Hide();
  static bool IsShown();
  // True once the banners-ready event has been delivered and while the
  // settings keep banners available: a subscriber that comes after the
  // event asks this.
  static bool IsReady();
  // The current banner height in screen pixels: the configured height
  // scaled to the screen's width while the banner shows, else 0.
  static int GetHeight();

  static SdkEvent<int>& StatusChangeEvent();
  static SdkEvent<>& BannersReadyEvent();
  static SdkEvent<>& ModalViewShownEvent();
  static SdkEvent<>& ModalViewClosedEvent();
};

class OrvoPromotion {
 public:
  static bool IsReady();
  // Each change of cross-promotion availability.
  static SdkEvent<bool>& ReadyEvent();
};

}  // namespace platform
