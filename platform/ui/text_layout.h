// Line layout of UI texts, independent of how glyphs are drawn: breaks at
// '\n', wraps at spaces and between ideographs (and inside a word longer
// than the width, unless that is turned off), and
// places the lines in a box by one of nine alignments. Each line's text is
// in the order its glyphs are drawn, left to right: right-to-left scripts
// (Hebrew) are reordered by the Unicode bidirectional algorithm (FriBidi),
// within a paragraph that runs the way its first strong letter does. Positions are in the
// box's units with the origin at its bottom left; each line gives the pen
// position of its first glyph on the baseline.
#pragma once

#include "platform/base/math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextLayoutSettings {
  Vector2 boxSize;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Wrap lines wider than the box; otherwise they run over its sides.
  bool wrap = true;
  // A word wider than the box breaks inside; otherwise it runs over its side.
  bool breakWords = true;
  // Drop lines that do not fit in the box's height; otherwise they run over.
  bool truncate = false;
  float lineHeight = 0;
  // From the top of a line to its baseline.
  float ascent = 0;
};

struct TextLine {
  std::u32string text;  // without the break and the trailing spaces, in drawing order
  float width = 0;
  Vector2 pen;  // the first glyph's origin on the baseline
};

using GlyphAdvance = std::function<float(char32_t)>;

// Whether a line may break between two characters that are not spaces: so
// it may between ideographs and hiragana (Japanese and Chinese have no
// spaces between words), not inside a run of letters or of katakana, nor
// before a closing mark.
bool CanBreakBetween(char32_t before, char32_t after);

std::vector<TextLine> LayoutText(std::u32string_view text, const TextLayoutSettings& settings,
                                 const GlyphAdvance& advance);

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace platform
