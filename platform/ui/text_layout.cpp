#include "platform/ui/text_layout.h"

#include <fribidi.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

float WidthOf(std::u32string_view text, const GlyphAdvance& advance) {
  float width = 0;
  for (const char32_t c : text) width += advance(c);
  return width;
}

std::u32string_view TrimTrailingSpaces(std::u32string_view text) {
  while (!text.empty() && text.back() == U' ') text.remove_suffix(1);
  return text;
}

// Greedy wrapping of one paragraph: break at the last break opportunity
// (a space, or between ideographs) that keeps the line within `maxWidth`;
// a word that alone is wider breaks inside only when `breakWords` is set,
// else it runs over the line's end.
void WrapParagraph(std::u32string_view paragraph, float maxWidth, bool wrap, bool breakWords,
                   const GlyphAdvance& advance, std::vector<std::u32string_view>& lines) {
  constexpr size_t kNone = std::u32string_view::npos;
  size_t start = 0;
  // The last break opportunity: where the line would end, and where the next begin.
  size_t breakEnd = kNone, breakStart = kNone;
  float width = 0;
  for (size_t i = 0; i < paragraph.size(); ++i) {
    const char32_t c = paragraph[i];
    const float step = advance(c);
    if (c == U' ') {
      breakEnd = i, breakStart = i + 1;
    } else {
      if (i > start && CanBreakBetween(paragraph[i - 1], c)) breakEnd = breakStart = i;
      if (wrap && i > start && width + step > maxWidth) {
        const bool atBreak = breakEnd != kNone && breakEnd > start;
        if (atBreak || breakWords) {
          const size_t end = atBreak ? breakEnd : i;
          lines.push_back(paragraph.substr(start, end - start));
          start = atBreak ? breakStart : i;
          breakEnd = breakStart = kNone;
          width = WidthOf(paragraph.substr(start, i - start), advance);
        }
      }
    }
    width += step;
  }
  lines.push_back(paragraph.substr(start));
}

// Right-to-left letters (Hebrew, Arabic and their presentation forms).
bool HasRightToLeft(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(), [](char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
  });
}

// The paragraph runs right to left: its first strong letter does.
bool IsRightToLeftParagraph(std::u32string_view paragraph) {
  if (!HasRightToLeft(paragraph)) return false;
  const std::vector<FriBidiChar> chars(paragraph.begin(), paragraph.end());
  std::vector<FriBidiCharType> types(chars.size());
  fribidi_get_bidi_types(chars.data(), static_cast<FriBidiStrIndex>(chars.size()), types.data());
  return fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(types.size())) == FRIBIDI_PAR_RTL;
}

// The line in the order its glyphs are drawn from left to right (the
// Unicode bidirectional algorithm, mirrored brackets included), within a
// paragraph of the given direction.
std::u32string VisualOrder(std::u32string_view line, bool rightToLeft) {
  if (line.empty() || (!rightToLeft && !HasRightToLeft(line))) return std::u32string(line);
  const std::vector<FriBidiChar> logical(line.begin(), line.end());
  std::vector<FriBidiChar> visual(logical.size() + 1);
  // The direction comes from the whole paragraph, so a wrapped line that happens to begin with
  // Latin letters still follows its right-to-left paragraph.
  FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  if (fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &direction, visual.data(), nullptr,
                      nullptr, nullptr) == 0)
    return std::u32string(line);
  return std::u32string(visual.begin(), visual.begin() + static_cast<std::ptrdiff_t>(logical.size()));
}

}  // namespace

bool CanBreakBetween(char32_t before, char32_t after) {
  // Ideographs, hiragana and their punctuation: Japanese and Chinese set no
  // spaces between words. Katakana runs are words of their own (loan words
  // and names such as エスプレッソ), kept whole.
  auto ideographic = [](char32_t c) {
    return (c >= 0x3000 && c <= 0x309F) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60);
  };
  // Closing marks stay with what they close; opening marks with what they open.
  auto closing = [](char32_t c) {
    return c == U'、' || c == U'。' || c == U'，' || c == U'．' || c == U'」' || c == U'』' || c == U'）' ||
           c == U'！' || c == U'？' || c == U'ー' || c == U'々' || (c >= 0x3041 && c <= 0x3049 && c % 2 == 1) ||
           c == U'っ' || c == U'ゃ' || c == U'ゅ' || c == U'ょ' || c == U'!' || c == U'?' || c == U'.' || c == U',';
  };
  auto opening = [](char32_t c) { return c == U'「' || c == U'『' || c == U'（'; };
  if (before == U' ' || after == U' ') return false;  // a space is a break of its own
  return (ideographic(before) || ideographic(after)) && !closing(after) && !opening(before);
}

std::vector<TextLine> LayoutText(std::u32string_view text, const TextLayoutSettings& settings,
                                 const GlyphAdvance& advance) {
  std::vector<std::u32string_view> pieces;
  std::vector<bool> rightToLeft;  // per piece: its paragraph's direction
  size_t begin = 0;
  for (;;) {
    const size_t end = text.find(U'\n', begin);
    std::u32string_view paragraph = text.substr(begin, end == std::u32string_view::npos ? end : end - begin);
    if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
    WrapParagraph(paragraph, settings.boxSize.x, settings.wrap, settings.breakWords, advance, pieces);
    rightToLeft.resize(pieces.size(), IsRightToLeftParagraph(paragraph));
    if (end == std::u32string_view::npos) break;
    begin = end + 1;
  }

  size_t count = pieces.size();
  if (settings.truncate && settings.lineHeight > 0) {
    const auto fitting = static_cast<size_t>(std::max(0.0f, std::floor(settings.boxSize.y / settings.lineHeight)));
    count = std::min(count, fitting);
  }

  const int column = static_cast<int>(settings.alignment) % 3;
  const int row = static_cast<int>(settings.alignment) / 3;
  const float blockHeight = static_cast<float>(count) * settings.lineHeight;
  const float top = row == 0 ? settings.boxSize.y : row == 1 ? (settings.boxSize.y + blockHeight) * 0.5f : blockHeight;

  std::vector<TextLine> lines;
  lines.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    TextLine line;
    line.text = VisualOrder(TrimTrailingSpaces(pieces[i]), rightToLeft[i]);
    line.width = WidthOf(line.text, advance);
    const float free = settings.boxSize.x - line.width;
    line.pen.x = column == 0 ? 0 : column == 1 ? free * 0.5f : free;
    line.pen.y = top - settings.ascent - static_cast<float>(i) * settings.lineHeight;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, value = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, value = lead & 0x07u;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text is malformed, and its missing bytes are never
    // read.
    bool valid = i + static_cast<size_t>(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
      value = (value << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (valid && (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) valid = false;
    if (!valid) {
      out.push_back(kReplacement);
      // Skipping just one byte lets decoding resume at the next valid lead. The overlong pair C0
      // 80 thus becomes two replacement characters, one for each byte.
      ++i;
      continue;
    }
    out.push_back(value);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace platform
