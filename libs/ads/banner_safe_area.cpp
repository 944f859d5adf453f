/*
 * Fits a panel to the screen's safe area by turning a pixel rectangle into anchors. Awake must
 * fetch the panel before Refresh, which applies the area only if it differs from the last one
 * applied.
 */
#include "libs/ads/banner_safe_area.h"

#include "platform/base/log.h"
#include "platform/base/system.h"
#include "platform/render/screen.h"

namespace FerranoAds {

LIPSTICK_REGISTER(BannerSafeArea, "FerranoAds.BannerSafeArea");

using platform::Rect;
using platform::Screen;

void BannerSafeArea::Awake() {
  panel_ = GetComponent<platform::RectTransform>();
  Refresh();
}

void BannerSafeArea::Refresh() {
  const Rect r = GetSafeArea();
  if (r != lastSafeArea_) ApplySafeArea(r);
}

Rect BannerSafeArea::GetSafeArea() const {
  Rect r = Screen::SafeArea();
  if (platform::SystemInfo::IsEditor() && Sim == SimDevice::iPhoneX) {
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    // The table holds fractions of the screen, scaled to pixels below. Row 0 is for a portrait
    // screen, row 1 for landscape or square.
    const Rect& n = NSA_iPhoneX[Screen::Height() > Screen::Width() ? 0 : 1];
    r = Rect{n.x * width, n.y * height, n.width * width, n.height * height};
  }
  return r;
}

void BannerSafeArea::ApplySafeArea(const Rect& r) {
  lastSafeArea_ = r;
  const auto width = static_cast<float>(Screen::Width());
  const auto height = static_cast<float>(Screen::Height());
  // On a 1000 x 2000 screen, an area at y 100 that is 1000 wide and 1800 high gives anchors (0,
  // 0.05) and (1, 0.95).
  panel_->SetAnchorMin({r.x / width, r.y / height});
  panel_->SetAnchorMax({(r.x + r.width) / width, (r.y + r.height) / height});
  platform::Log::Info("New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}",
                      GetSceneObject()->Name(), r.x, r.y, r.width, r.height, Screen::Width(), Screen::Height());
}

}  // namespace FerranoAds
