// The publisher SDK's placeholders on the screen, so that a player sees
// where ads would be: the banner strip at the bottom of the safe area, and full-screen ads as
// a dark screen with a panel and a bar that fills while the ad runs.
#include "platform/render/screen.h"
#include "platform/render/screen_overlay.h"
#include "platform/scene/engine.h"
#include "platform/sdk/publisher_sdk_state.h"

#include <algorithm>

namespace platform {

namespace {

constexpr Color kBannerColor{0.55f, 0.55f, 0.55f, 1};
constexpr Color kScreenColor{0.06f, 0.06f, 0.08f, 0.94f};
constexpr Color kInterstitialPanel{0.32f, 0.32f, 0.38f, 1};
constexpr Color kRewardedPanel{0.30f, 0.36f, 0.30f, 1};
constexpr Color kProgressColor{0.85f, 0.85f, 0.85f, 1};

ScreenQuad Plain(Rect rect, Color color) {
  ScreenQuad quad;
  quad.rect = rect;
  quad.color = color;
  return quad;
}

void AddFullScreenAd(const PublisherSdkState& s, float width, float height, std::vector<ScreenQuad>& out) {
  out.push_back(Plain({0, 0, width, height}, kScreenColor));
  const Rect panel{width * 0.1f, height * 0.25f, width * 0.8f, height * 0.5f};
  out.push_back(Plain(panel, s.showing == FullScreenAd::Interstitial ? kInterstitialPanel : kRewardedPanel));
  const double duration = s.closesAt - s.shownAt;
  const double elapsed = Engine::Current().GetTime().unscaledTime - s.shownAt;
  const float progress = duration > 0 ? static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0)) : 1.0f;
  const float barHeight = panel.height * 0.04f;
  out.push_back(Plain({panel.x, panel.y, panel.width * progress, barHeight}, kProgressColor));
}

}  // namespace

void AddSdkPlaceholders(std::vector<ScreenQuad>& out) {
  if (!Engine::Exists()) return;
  const auto* s = Engine::Current().FindService<PublisherSdkState>();
  if (s == nullptr) return;
  const auto width = static_cast<float>(Screen::Width());
  const auto height = static_cast<float>(Screen::Height());
  if (s->bannerShown) {
    const Rect safe = Screen::SafeArea();
    out.push_back(Plain({safe.x, safe.y, safe.width, static_cast<float>(s->ScaledBannerHeight())}, kBannerColor));
  }
  if (s->showing != FullScreenAd::None) AddFullScreenAd(*s, width, height, out);
}

}  // namespace platform
