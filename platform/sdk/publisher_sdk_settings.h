// How the local publisher SDK behaves: which ads are available, how tall the
// banner is, how long a full-screen ad stays up, and the house ads it shows
// where no ad network fills (the game's own: its name, a line, a picture, in
// its colours). Loaded from the resource folder at "PublisherSdkSettings"
// (PublisherSdkSettings.asset.json) when present, else these defaults:
// everything available, a 150 px banner at 1080 px screen width (scaled to
// the screen's width), 2 s full-screen ads with a close button after 1 s, an
// interstitial after every third level, and plain house ads.
#pragma once

#include "platform/base/math.h"
#include "platform/scene/data_asset.h"

#include <string>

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
  // Unscaled seconds after which a full-screen ad shows its close button,
  // which ends it early.
  float closeButtonSeconds = 1;

  // The house ads: the banner card shows the picture, the title and the line;
  // the full-screen card the picture large, the title and the line.
  std::string houseAdTitle = "House ad";
  std::string houseAdLine;
  // Texture resources: the picture, and a rounded card whose corners take a
  // quarter of its width (nine-sliced onto every card and button); none
  // leaves the picture out and the corners square.
  std::string houseAdPicture;
  std::string houseAdCard;
  Color houseAdBackground{1, 1, 1, 1};
  Color houseAdInk{0.2f, 0.2f, 0.2f, 1};
  Color houseAdAccent{0.3f, 0.5f, 0.9f, 1};
  Color houseAdShade{0, 0, 0, 0.6f};  // over the game behind a full-screen ad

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
