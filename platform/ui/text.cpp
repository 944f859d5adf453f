/*
 * Lays out a string at the canvas's pixel size and turns its glyphs into textured quads. Layout
 * and Draw both go through LoadFont and LayoutIn, so reported lines match drawn ones as long as
 * both get the same scale and box. Lines are laid out in unstretched pixels relative to the
 * rectangle's bottom left, and Draw then applies the element's own scaling.
 */
#include "platform/ui/text.h"

#include "platform/ui/canvas.h"
#include "platform/ui/font.h"

#include <cmath>

namespace platform {

LIPSTICK_REGISTER(Text, "Text");

Text::Text() { SetColor({50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1}); }

Font* Text::LoadFont(float canvasScale) const {
  const std::string face = fontStyle_ == FontStyle::Bold ? font_ + "-Bold" : font_;
  // The canvas scale is part of the pixel size: font size 14 at scale 1.5 asks for a 21-pixel
  // face.
  return Font::Get(face, Mathf::RoundToInt(static_cast<float>(fontSize_) * canvasScale));
}

std::vector<TextLine> Text::LayoutIn(Vector2 boxPixels, Font& font) const {
  TextLayoutSettings settings;
  settings.boxSize = boxPixels;
  settings.alignment = alignment_;
  settings.wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
  settings.truncate = verticalOverflow_ == VerticalWrapMode::Truncate;
  settings.lineHeight = font.LineHeight() * lineSpacing_;
  settings.ascent = font.Ascent();
  // Measuring goes through GetGlyph, so layout alone already renders the glyphs into the atlas.
  auto lines = LayoutText(DecodeUtf8(text_), settings, [&font](char32_t c) { return font.GetGlyph(c).advance; });
  // Whole pixels keep the glyphs sharp.
  for (TextLine& line : lines) line.pen = {std::round(line.pen.x), std::round(line.pen.y)};
  return lines;
}

std::vector<TextLine> Text::Layout() const {
  const RectTransform* rect = GetRectTransform();
  const Canvas* canvas = Canvas::RootOf(GetSceneObject());
  const float canvasScale = canvas ? canvas->ScaleFactor() : 1.0f;
  Font* font = rect ? LoadFont(canvasScale) : nullptr;
  if (font == nullptr) return {};
  // LocalRect leaves out the element's own scaling, so only the canvas scale is needed to reach
  // the unstretched pixels that LayoutIn expects.
  return LayoutIn(rect->LocalRect().Size() * canvasScale, *font);
}

void Text::Draw(const UiDrawState& state, std::vector<ScreenQuad>& out) const {
  const Color color = DrawColor(state);
  if (text_.empty() || color.a <= 0) return;
  Font* font = LoadFont(state.canvasScale);
  if (font == nullptr) return;
  const Rect screen = state.frame.ScreenRect();
  // Glyphs are rasterised at the canvas's scale; the element's own scaling
  // (a popup growing in) stretches their quads.
  const Vector2 stretch{std::fabs(state.frame.scale.x / state.canvasScale),
                        std::fabs(state.frame.scale.y / state.canvasScale)};
  // Stretch is a divisor below. The negated comparison rejects NaN as well as zero.
  if (!(stretch.x > 0) || !(stretch.y > 0)) return;
  // Dividing the stretch out keeps line breaks steady while an element scales. At canvas scale 2
  // and frame scale 3 the stretch is 1.5, so a rectangle 300 pixels wide is laid out as 200.
  const Vector2 box{screen.width / stretch.x, screen.height / stretch.y};
  for (const TextLine& line : LayoutIn(box, *font)) {
    float penX = line.pen.x;
    for (const char32_t c : line.text) {
      const Glyph& glyph = font->GetGlyph(c);
      // A glyph without a texture adds no quad, but its advance still moves the pen.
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
}

}  // namespace platform
