/*
 * Adds the two banner components to the engine's types, but only if BeginModule lets the module
 * start.
 */
#include "libs/ads/ads_module.h"

#include "libs/ads/banner_background_controller.h"
#include "libs/ads/banner_safe_area.h"
#include "platform/scene/engine.h"

namespace FerranoAds {

void RegisterAds(platform::Engine& engine) {
  if (!engine.BeginModule("FerranoAds", {"Brenn.Core", "sdk"})) return;
  engine.Types().Add<BannerBackgroundController, BannerSafeArea>();
}

}  // namespace FerranoAds
