// Fonts for UI texts: a TrueType face at one pixel size whose glyphs are
// rendered on first use into atlas pages (RGBA32 textures, white with the
// glyph's coverage in alpha, so a quad's colour tints them). Font names are
// file names without extension, looked up under "fonts/" in the resource
// folder and then among the system's DejaVu fonts ("DejaVuSans",
// "DejaVuSans-Bold"); code points a face lacks come from the system's
// fallback fonts where they are installed.
#pragma once

#include "platform/base/math.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class Engine;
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
  // The face `name` at `pixelSize`, loaded once per engine through the
  // window system's fonts. nullptr, with an error logged once per name,
  // when no such font can be opened (or no window system gives fonts).
  static Font* Get(const std::string& name, int pixelSize);

  virtual ~Font() = default;
  virtual int PixelSize() const = 0;
  virtual float Ascent() const = 0;
  // Baseline to baseline.
  virtual float LineHeight() const = 0;
  // Rendered into the atlas on first use; a code point the face lacks comes
  // from a fallback face that has it, else it is the face's missing-glyph box.
  virtual const Glyph& GetGlyph(char32_t codepoint) = 0;
  // The face or a fallback has a glyph for the code point (no missing-glyph box).
  virtual bool HasGlyph(char32_t codepoint) = 0;
};

// The fonts of a window system's backend (window/sdl): every face it has
// opened, which live as long as the engine.
class FontFaces {
 public:
  virtual ~FontFaces() = default;
  // Opens the face at the size on first request; nullptr (after logging)
  // when it cannot.
  virtual Font* Get(const std::string& name, int pixelSize) = 0;
};

// Installed by the window system's init; made on the first text.
void SetFontFaces(Engine& engine, std::function<std::unique_ptr<FontFaces>()> make);

}  // namespace platform
