// A UI text: a string drawn with a font at a size in canvas units, a colour
// and an alignment in the element's rectangle; it breaks at '\n' and wraps
// at the rectangle's width. Glyphs are rasterised at the canvas's pixel size,
// so texts stay sharp on every screen.
//
// With best fit on, the text fits its rectangle as a polished game's does: it
// takes the largest size from its font size down to its smallest size at
// which it fits the rectangle's width and height, wrapping only at word
// breaks (never inside a word); a text that does not fit even at its
// smallest size is drawn at that size, its long words running over.
#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

#include <string>

namespace platform {

enum class FontStyle { Normal = 0, Bold = 1 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
  LIPSTICK_OBJECT(Text, Graphic)

 public:
  Text();

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& GetFont() const { return font_; }
  void SetFont(std::string name) { font_ = std::move(name); }
  // The largest font size drawn (and a stage may give), in pixels.
  static constexpr int kMaxFontSize = 1024;
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  FontStyle GetFontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style) { fontStyle_ = style; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
  HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode) { horizontalOverflow_ = mode; }
  VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode) { verticalOverflow_ = mode; }
  bool BestFit() const { return bestFit_; }
  void SetBestFit(bool on) { bestFit_ = on; }
  int MinFontSize() const { return minFontSize_; }
  void SetMinFontSize(int size) { minFontSize_ = size; }
  // The size the text is drawn at on a canvas of this scale, in canvas
  // units: its font size, or with best fit the size that fits. 0 when the
  // font is missing.
  int FittedFontSize(float canvasScale) const;

  // The lines as drawn on the screen now, in unscaled pixels (canvas units
  // times the canvas's scale factor) relative to the rectangle's bottom
  // left. Empty when the font is missing.
  std::vector<TextLine> Layout() const;

  void Draw(const UiDrawState& state, std::vector<ScreenQuad>& out) const override;
  void Transfer(FieldTransfer& t) override;

 private:
  // The font at a size (in canvas units) on a canvas of that scale.
  class Font* LoadFont(int size, float canvasScale) const;
  // The size to draw at and its font, for a box of that many pixels.
  int FitSize(Vector2 boxPixels, float canvasScale, class Font*& font) const;
  std::vector<TextLine> LayoutIn(Vector2 boxPixels, class Font& font, float scale = 1) const;

  std::string text_;
  std::string font_ = "DejaVuSans";
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Overflow;
  bool bestFit_ = false;
  int minFontSize_ = 10;
};

}  // namespace platform
