// The publisher SDK's house ads on the screen, where an ad network would put
// its own: the banner a slim card at the bottom of the safe area (the
// picture, the title and a line, and an "AD" badge), and a full-screen ad a
// card over the shaded game (the picture large, the title and the line, a bar
// that fills while the ad runs, and a close button after closeButtonSeconds).
// Everything is laid out in units of 1/720 of the screen's width, as the
// game's canvases are, in the colours and with the card of the settings.
#include "platform/render/screen.h"
#include "platform/render/screen_overlay.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"
#include "platform/sdk/publisher_sdk_state.h"
#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace platform {

namespace {

constexpr float kReferenceWidth = 720;
constexpr const char* kFont = "DejaVuSans";
constexpr const char* kBoldFont = "DejaVuSans-Bold";

// Draws the house ads' parts as screen quads.
class Painter {
 public:
  Painter(const PublisherSdkConfig& config, std::vector<ScreenQuad>& out)
      : out_(out), unit_(static_cast<float>(Screen::Width()) / kReferenceWidth) {
    card_ = LoadTexture(config.houseAdCard);
    picture_ = LoadTexture(config.houseAdPicture);
  }

  float Unit() const { return unit_; }
  const Texture2D* Picture() const { return picture_; }

  void Plain(Rect rect, Color color) { out_.push_back(Quad(rect, color, nullptr, {0, 0, 1, 1})); }

  // A rectangle with rounded corners of `radius` pixels: the card texture
  // nine-sliced, its corners a quarter of it; square without a card.
  void Rounded(Rect r, float radius, Color color) {
    if (card_ == nullptr || radius <= 0) return Plain(r, color);
    const float k = std::min({radius, r.width / 2, r.height / 2});
    const float xs[] = {r.x, r.x + k, r.XMax() - k, r.XMax()};
    const float ys[] = {r.y, r.y + k, r.YMax() - k, r.YMax()};
    const float us[] = {0, 0.25f, 0.75f, 1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        const Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
        if (part.width <= 0 || part.height <= 0) continue;
        out_.push_back(Quad(part, color, card_, {us[i], us[j], us[i + 1] - us[i], us[j + 1] - us[j]}));
      }
  }

  // The picture filling `r` at its own aspect, cut to fit.
  void PictureIn(Rect r) {
    if (picture_ == nullptr || picture_->Width() <= 0 || picture_->Height() <= 0) return;
    const float aspect = static_cast<float>(picture_->Width()) / static_cast<float>(picture_->Height());
    Rect uv{0, 0, 1, 1};
    if (r.width / r.height > aspect) {
      uv.height = aspect * r.height / r.width;
      uv.y = (1 - uv.height) / 2;
    } else {
      uv.width = r.width / r.height / aspect;
      uv.x = (1 - uv.width) / 2;
    }
    out_.push_back(Quad(r, Color::White(), picture_, uv));
  }

  // One line of text in `box`, at `size` units or smaller until it fits its
  // width (down to two thirds of it), aligned left, centred or right.
  void Label(std::string_view text, Rect box, float size, bool bold, Color color, int column) {
    if (text.empty()) return;
    const std::u32string line = DecodeUtf8(text);
    for (float at = size;; at -= 1) {
      Font* font = Font::Get(bold ? kBoldFont : kFont, std::max(1, static_cast<int>(std::lround(at * unit_))));
      if (font == nullptr) return;
      float width = 0;
      for (const char32_t c : line) width += font->GetGlyph(c).advance;
      if (width > box.width && at > size * 2 / 3) continue;
      const float x = column == 0 ? box.x : column == 1 ? box.x + (box.width - width) / 2 : box.XMax() - width;
      // Capitals centred in the box (their height is some three quarters of the ascent).
      const float baseline = std::round(box.y + box.height / 2 - font->Ascent() * 0.38f);
      float pen = std::round(x);
      for (const char32_t c : line) {
        const Glyph& glyph = font->GetGlyph(c);
        if (glyph.texture != nullptr)
          out_.push_back(Quad({pen + glyph.box.x, baseline + glyph.box.y, glyph.box.width, glyph.box.height}, color,
                              glyph.texture, glyph.uv));
        pen += glyph.advance;
      }
      return;
    }
  }

 private:
  static const Texture2D* LoadTexture(const std::string& path) {
    return path.empty() ? nullptr : Resources::Current().Load<Texture2D>(path);
  }
  static ScreenQuad Quad(Rect rect, Color color, const Texture2D* texture, Rect uv) {
    ScreenQuad quad;
    quad.rect = rect;
    quad.color = color;
    quad.texture = texture;
    quad.uv = uv;
    return quad;
  }

  std::vector<ScreenQuad>& out_;
  float unit_;
  const Texture2D* card_ = nullptr;
  const Texture2D* picture_ = nullptr;
};

void AddBanner(const PublisherSdkState& s, std::vector<ScreenQuad>& out) {
  const PublisherSdkConfig& c = s.config;
  Painter paint(c, out);
  const float u = paint.Unit();
  const Rect safe = Screen::SafeArea();
  const Rect strip{safe.x, safe.y, safe.width, static_cast<float>(s.ScaledBannerHeight())};
  const Rect card{strip.x + 10 * u, strip.y + 8 * u, strip.width - 20 * u, strip.height - 16 * u};
  if (card.width <= 0 || card.height <= 0) return;
  paint.Rounded({card.x, card.y - 2 * u, card.width, card.height}, 18 * u, {0, 0, 0, 0.12f});  // its shadow
  paint.Rounded(card, 18 * u, c.houseAdBackground);
  const float inset = 8 * u;
  float textLeft = card.x + 18 * u;
  if (paint.Picture() != nullptr) {
    const float side = card.height - 2 * inset;
    paint.PictureIn({card.x + inset, card.y + inset, side, side});
    textLeft = card.x + inset + side + 14 * u;
  }
  const Rect badge{card.XMax() - 62 * u, card.y + (card.height - 30 * u) / 2, 48 * u, 30 * u};
  paint.Rounded(badge, 15 * u, c.houseAdAccent);
  paint.Label("AD", badge, 16, true, c.houseAdBackground, 1);
  const Rect text{textLeft, card.y, badge.x - 12 * u - textLeft, card.height};
  paint.Label(c.houseAdTitle, {text.x, text.y + text.height * 0.5f, text.width, text.height * 0.42f}, 26, true,
              c.houseAdInk, 0);
  paint.Label(c.houseAdLine, {text.x, text.y + text.height * 0.1f, text.width, text.height * 0.4f}, 19, false,
              c.houseAdInk, 0);
}

// The full-screen card, in pixels: where its parts go.
struct FullScreenLayout {
  Rect card, picture, title, line, progress, close;
};

FullScreenLayout LayOutFullScreen(float unit, const Texture2D* picture) {
  const auto width = static_cast<float>(Screen::Width());
  const auto height = static_cast<float>(Screen::Height());
  const float pad = 28 * unit;
  const float cardWidth = std::min(600 * unit, width - 60 * unit);
  const float pictureWidth = cardWidth - 2 * pad;
  float pictureHeight = 0;
  if (picture != nullptr && picture->Width() > 0)
    pictureHeight = std::min(
        pictureWidth * static_cast<float>(picture->Height()) / static_cast<float>(picture->Width()), height * 0.45f);
  const float cardHeight =
      pad + pictureHeight + (pictureHeight > 0 ? 24 * unit : 0) + 64 * unit + 48 * unit + 28 * unit + 8 * unit + pad;
  FullScreenLayout l;
  l.card = {(width - cardWidth) / 2, (height - cardHeight) / 2, cardWidth, cardHeight};
  float top = l.card.YMax() - pad;
  l.picture = {l.card.x + pad, top - pictureHeight, pictureWidth, pictureHeight};
  top -= pictureHeight + (pictureHeight > 0 ? 24 * unit : 0);
  l.title = {l.card.x + pad, top - 64 * unit, pictureWidth, 64 * unit};
  top -= 64 * unit;
  l.line = {l.card.x + pad, top - 48 * unit, pictureWidth, 48 * unit};
  l.progress = {l.card.x + pad, l.card.y + pad, pictureWidth, 8 * unit};
  const float closeSide = 56 * unit;
  l.close = {l.card.XMax() - closeSide * 0.7f, l.card.YMax() - closeSide * 0.3f, closeSide, closeSide};
  return l;
}

float Elapsed(const PublisherSdkState& s) {
  return static_cast<float>(Engine::Current().GetTime().unscaledTime - s.shownAt);
}

void AddFullScreenAd(const PublisherSdkState& s, std::vector<ScreenQuad>& out) {
  const PublisherSdkConfig& c = s.config;
  Painter paint(c, out);
  const float u = paint.Unit();
  paint.Plain({0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, c.houseAdShade);
  const FullScreenLayout l = LayOutFullScreen(u, paint.Picture());
  paint.Rounded({l.card.x, l.card.y - 6 * u, l.card.width, l.card.height}, 32 * u, {0, 0, 0, 0.18f});
  paint.Rounded(l.card, 32 * u, c.houseAdBackground);
  if (l.picture.height > 0) paint.PictureIn(l.picture);
  paint.Label(c.houseAdTitle, l.title, 46, true, c.houseAdInk, 1);
  paint.Label(c.houseAdLine, l.line, 26, false, c.houseAdInk, 1);
  // How long the ad still runs.
  const double duration = s.closesAt - s.shownAt;
  const float progress = duration > 0 ? std::clamp(Elapsed(s) / static_cast<float>(duration), 0.0f, 1.0f) : 1.0f;
  Color track = c.houseAdAccent;
  track.a *= 0.25f;
  paint.Rounded(l.progress, l.progress.height / 2, track);
  if (progress > 0)
    paint.Rounded({l.progress.x, l.progress.y, l.progress.width * progress, l.progress.height}, l.progress.height / 2,
                  c.houseAdAccent);
  const Rect close = FullScreenAdCloseButton(s);
  if (close.width > 0) {
    paint.Rounded(close, close.width / 2, c.houseAdInk);
    paint.Rounded({close.x + 3 * u, close.y + 3 * u, close.width - 6 * u, close.height - 6 * u},
                  close.width / 2 - 3 * u, c.houseAdBackground);
    paint.Label("\u00d7", close, 34, true, c.houseAdInk, 1);
  }
}

}  // namespace

Rect FullScreenAdCloseButton(const PublisherSdkState& s) {
  if (s.showing == FullScreenAd::None || Elapsed(s) < s.config.closeButtonSeconds) return {};
  const float unit = static_cast<float>(Screen::Width()) / kReferenceWidth;
  const Texture2D* picture =
      s.config.houseAdPicture.empty() ? nullptr : Resources::Current().Load<Texture2D>(s.config.houseAdPicture);
  return LayOutFullScreen(unit, picture).close;
}

void AddSdkPlaceholders(std::vector<ScreenQuad>& out) {
  if (!Engine::Exists()) return;
  const auto* s = Engine::Current().FindService<PublisherSdkState>();
  if (s == nullptr) return;
  if (s->bannerShown) AddBanner(*s, out);
  if (s->showing != FullScreenAd::None) AddFullScreenAd(*s, out);
}

}  // namespace platform
