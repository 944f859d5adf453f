// How the local publisher SDK behaves: which ads are available, how tall the
// banner is and how long a full-screen ad stays up. Loaded from the resource
// folder at "PublisherSdkSettings" (PublisherSdkSettings.asset.json) when
// present, else these defaults: everything available, a 150 px banner at
// 1080 px screen width (scaled to the screen's width), 2 s full-screen ads,
// an interstitial after every third level.
#pragma once

#include "platform/scene/data_asset.h"

namespace platform {

struct PublisherSdkConfig {
  bool interstitialReady = true;
  bool rewardedVideoReady = true;
  // The viewing result a finished rewarded video reports.
  bool rewardedVideoResult = true;
  bool bannersReady = true;
  bool promotionReady = true;
  // Banner height in pixels on a screen bannerReferenceWidth pixels wide.
  int bannerHeight = 150;
  int bannerReferenceWidth = 1080;
  // Unscaled seconds a full-screen ad stays up before the game continues.
  float interstitialSeconds = 2;
  float rewardedVideoSeconds = 2;
  // How often the game offers an interstitial between levels: after every
  // N-th finished level; 0 or less, never. The game reads it, the SDK does not.
  int interstitialLevelInterval = 3;

  void Transfer(FieldTransfer& t);
};

class PublisherSdkSettings final : public DataAsset {
  LIPSTICK_OBJECT(PublisherSdkSettings, DataAsset)

 public:
  // The fields sit at the top level of the asset file.
  void Transfer(FieldTransfer& t) override { config.Transfer(t); }

  PublisherSdkConfig config;
};

}  // namespace platform
