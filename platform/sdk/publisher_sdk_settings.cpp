/*
 * Binds the settings asset type to its registered name and each configuration field to a key
 * spelled like it.
 */
#include "platform/sdk/publisher_sdk_settings.h"

namespace platform {

LIPSTICK_REGISTER(PublisherSdkSettings, "Orvo.PublisherSdkSettings");

// These strings are the asset file's keys, so renaming one cuts its field off from values in
// existing files.
void PublisherSdkConfig::Transfer(FieldTransfer& t) {
  t.Field("interstitialReady", interstitialReady);
  t.Field("rewardedVideoReady", rewardedVideoReady);
  t.Field("rewardedVideoResult", rewardedVideoResult);
  t.Field("bannersReady", bannersReady);
  t.Field("promotionReady", promotionReady);
  t.Field("bannerHeight", bannerHeight);
  t.Field("bannerReferenceWidth", bannerReferenceWidth);
  t.Field("interstitialSeconds", interstitialSeconds);
  t.Field("rewardedVideoSeconds", rewardedVideoSeconds);
  t.Field("interstitialLevelInterval", interstitialLevelInterval);
}

}  // namespace platform
