// Fonts for UI texts: a TrueType face at one pixel size whose glyphs are
// rendered on first use into atlas pages (RGBA32 textures, white with the
// glyph's coverage in alpha, so a quad's colour tints them). Font names are
// file names without extension, looked up under "fonts/" in the resource
// folder and then among the system's DejaVu fonts ("DejaVuSans",
// "DejaVuSans-Bold"); code points a face lacks come from the system's
// fallback fonts where they are installed.
#pragma once

#include "platform/base/math.h"

#include <memory>
#include <string>

namespace platform {

class Texture2D;

struct Glyph {
  float advance = 0;
  // The glyph's image relative to the pen on the baseline, y up; empty for
  // blanks.
  Rect box;
  const Texture2D* texture = nullptr;
  Rect uv;
};

class Font {
 public:
  // The face `name` at `pixelSize`, loaded once per engine. nullptr, with an
  // error logged once per name, when no such font can be opened.
  static Font* Get(const std::string& name, int pixelSize);

  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int PixelSize() const;
  float Ascent() const;
  // Baseline to baseline.
  float LineHeight() const;
  // Rendered into the atlas on first use; a code point the face lacks comes
  // from a fallback face that has it, else it is the face's missing-glyph box.
  const Glyph& GetGlyph(char32_t codepoint);
  // The face or a fallback has a glyph for the code point (no missing-glyph box).
  bool HasGlyph(char32_t codepoint);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
