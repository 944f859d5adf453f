/*
 * Turns a string into one textured quad per visible glyph. Draw, Layout and FittedFontSize all go
 * through FitSize, which picks the font size and loads its font; Draw and Layout then have
 * LayoutIn break and place the lines. Boxes are in pixels and font sizes in canvas units, so the
 * canvas scale has to go with them through each step. Text stores no layout: each call decodes and
 * lays out the string again.
 */
#include "platform/ui/text.h"

#include "platform/ui/canvas.h"
#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>

namespace platform {

LIPSTICK_REGISTER(Text, "Text");

Text::Text() { SetColor({50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1}); }

Font* Text::LoadFont(int size, float canvasScale) const {
  // Bold is a face of its own, found by name: "DejaVuSans" becomes "DejaVuSans-Bold".
  const std::string face = fontStyle_ == FontStyle::Bold ? font_ + "-Bold" : font_;
  // Size 14 on a canvas of scale 1.5 loads a 21 pixel font; a tiny scale still asks for 1 pixel.
  return Font::Get(face, std::max(1, Mathf::RoundToInt(static_cast<float>(size) * canvasScale)));
}

std::vector<TextLine> Text::LayoutIn(Vector2 boxPixels, Font& font, float scale) const {
  TextLayoutSettings settings;
  // `scale` measures a smaller size with this font's advances: the box grows instead.
  settings.boxSize = boxPixels / scale;
  settings.alignment = alignment_;
  settings.wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
  // With best fit a long word stays whole and its line comes out too wide, which is how FitSize
  // learns that the size is too large.
  settings.breakWords = !bestFit_;
  settings.truncate = verticalOverflow_ == VerticalWrapMode::Truncate;
  settings.lineHeight = font.LineHeight() * lineSpacing_;
  settings.ascent = font.Ascent();
  auto lines = LayoutText(DecodeUtf8(text_), settings, [&font](char32_t c) { return font.GetGlyph(c).advance; });
  // Whole pixels keep the glyphs sharp.
  for (TextLine& line : lines) line.pen = {std::round(line.pen.x), std::round(line.pen.y)};
  return lines;
}

// `font` comes back null when the full size's font does not load, whatever size is returned, so
// callers test it before use.
int Text::FitSize(Vector2 boxPixels, float canvasScale, Font*& font) const {
  font = LoadFont(fontSize_, canvasScale);
  if (!bestFit_ || font == nullptr || text_.empty()) return fontSize_;
  // Sizes are tried with the full size's glyphs scaled down (advances and
  // line heights scale with the size), so that few sizes are rasterised;
  // the one chosen is then checked with its own glyphs, which hinting may
  // make a little wider.
  auto fits = [&](Font& measured, float scale) {
    const auto lines = LayoutIn(boxPixels, measured, scale);
    const float height = static_cast<float>(lines.size()) * measured.LineHeight() * lineSpacing_ * scale;
    constexpr float kSlack = 0.5f;  // pixels
    if (height > boxPixels.y + kSlack) return false;
    return std::all_of(lines.begin(), lines.end(),
                       [&](const TextLine& line) { return line.width * scale <= boxPixels.x + kSlack; });
  };
  Font& full = *font;
  // A smallest size above the font size is lowered to it, and no search takes place.
  const int floor = std::clamp(minFontSize_, 1, fontSize_);
  int size = fontSize_;
  while (size > floor && !fits(full, static_cast<float>(size) / static_cast<float>(fontSize_))) --size;
  // Skipped when the full size fits. Otherwise, if 40 shrank to an estimate of 25, 25 is laid out
  // with its own glyphs, then 24 and so on; the floor is taken without a check, which ends the
  // loop.
  for (; size != fontSize_; --size) {
    Font* own = LoadFont(size, canvasScale);
    if (own == nullptr) return fontSize_;
    font = own;
    if (size == floor || fits(*own, 1)) break;
  }
  return size;
}

int Text::FittedFontSize(float canvasScale) const {
  const RectTransform* rect = GetRectTransform();
  Font* font = nullptr;
  if (rect == nullptr) return 0;
  const int size = FitSize(rect->LocalRect().Size() * canvasScale, canvasScale, font);
  return font != nullptr ? size : 0;
}

// An empty text still gives one line without glyphs, unless truncation drops it.
std::vector<TextLine> Text::Layout() const {
  const RectTransform* rect = GetRectTransform();
  const Canvas* canvas = Canvas::RootOf(GetSceneObject());
  const float canvasScale = canvas ? canvas->ScaleFactor() : 1.0f;
  if (rect == nullptr) return {};
  const Vector2 box = rect->LocalRect().Size() * canvasScale;
  Font* font = nullptr;
  FitSize(box, canvasScale, font);
  if (font == nullptr) return {};
  return LayoutIn(box, *font);
}

void Text::Draw(const UiDrawState& state, std::vector<ScreenQuad>& out) const {
  const Color color = DrawColor(state);
  if (text_.empty() || color.a <= 0) return;
  const Rect screen = state.frame.ScreenRect();
  // Glyphs are rasterised at the canvas's scale; the element's own scaling
  // (a popup growing in) stretches their quads.
  const Vector2 stretch{std::fabs(state.frame.scale.x / state.canvasScale),
                        std::fabs(state.frame.scale.y / state.canvasScale)};
  // Written as a negated test so that NaN is turned away along with zero, before the divisions
  // below.
  if (!(stretch.x > 0) || !(stretch.y > 0)) return;
  const Vector2 box{screen.width / stretch.x, screen.height / stretch.y};
  Font* font = nullptr;
  FitSize(box, state.canvasScale, font);
  if (font == nullptr) return;
  for (const TextLine& line : LayoutIn(box, *font)) {
    float penX = line.pen.x;
    for (const char32_t c : line.text) {
      const Glyph& glyph = font->GetGlyph(c);
      // A glyph without a texture, such as a space, adds no quad but still moves the pen.
      if (glyph.texture != nullptr) {
        ScreenQuad quad;
        quad.rect = {screen.x + (penX + glyph.box.x) * stretch.x, screen.y + (line.pen.y + glyph.box.y) * stretch.y,
                     glyph.box.width * stretch.x, glyph.box.height * stretch.y};
        quad.color = color;
        quad.texture = glyph.texture;
        quad.uv = glyph.uv;
        out.push_back(quad);
      }
      penX += glyph.advance;
    }
  }
}

void Text::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("text", text_);
  t.Field("font", font_);
  t.Field("fontSize", fontSize_, 1, kMaxFontSize);
  t.Field("fontStyle", fontStyle_);
  t.Field("alignment", alignment_);
  t.Field("lineSpacing", lineSpacing_);
  t.Field("horizontalOverflow", horizontalOverflow_);
  t.Field("verticalOverflow", verticalOverflow_);
  t.Field("bestFit", bestFit_);
  t.Field("minFontSize", minFontSize_, 1, kMaxFontSize);
}

}  // namespace platform
