/*
 * Maps each field of the publisher SDK's configuration to a named entry through one Transfer,
 * which the settings asset calls for its own fields. The names are the keys of the asset file, so
 * renaming one loses touch with existing files.
 */
#include "platform/sdk/publisher_sdk_settings.h"

namespace platform {

LIPSTICK_REGISTER(PublisherSdkSettings, "Orvo.PublisherSdkSettings");

void PublisherSdkConfig::Transfer(FieldTransfer& t) {
  t.Field("interstitialReady", interstitialReady);
  t.Field("rewardedVideoReady", rewardedVideoReady);
  t.Field("rewardedVideoResult", rewardedVideoResult);
  t.Field("bannersReady", bannersReady);
  t.Field("promotionReady", promotionReady);
  // Means something only together with bannerReferenceWidth: 150 at 1080 comes to 100 pixels on a
  // screen 720 wide.
  t.Field("bannerHeight", bannerHeight);
  t.Field("bannerReferenceWidth", bannerReferenceWidth);
  t.Field("interstitialSeconds", interstitialSeconds);
  t.Field("rewardedVideoSeconds", rewardedVideoSeconds);
  t.Field("interstitialLevelInterval", interstitialLevelInterval);
  t.Field("closeButtonSeconds", closeButtonSeconds);
  t.Field("houseAdTitle", houseAdTitle);
  t.Field("houseAdLine", houseAdLine);
  t.Field("houseAdPicture", houseAdPicture);
  t.Field("houseAdCard", houseAdCard);
  t.Field("houseAdBackground", houseAdBackground);
  t.Field("houseAdInk", houseAdInk);
  t.Field("houseAdAccent", houseAdAccent);
  t.Field("houseAdShade", houseAdShade);
}

}  // namespace platform
