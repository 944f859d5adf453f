// Fonts through SDL2_ttf (FreeType): each glyph is rendered once, blended,
// cropped to its visible pixels and packed into shelves of 512 x 512 atlas
// pages. Pages are engine textures that survive stage loads and live until
// the engine ends. SDL_ttf places a rendered glyph's baseline at the font's
// ascent below the surface's top row and its pen origin at column
// min(0, minx), which is where the crop's position comes from.
// A code point the face lacks is taken from the first fallback face that has
// it (WenQuanYi Micro Hei: Japanese, Chinese, Korean), made bold by the
// renderer for a bold face; a glyph is placed on the baseline of the face it
// comes from. Limitations: no kerning, no shaping (one code point, one
// glyph: scripts that join or combine letters are not drawn correctly).
#include "platform/window/sdl/sdl_fonts.h"

#include "platform/base/log.h"
#include "platform/base/object_registry.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"
#include "platform/storage/storage.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

constexpr int kPageSize = 512;
constexpr int kPadding = 1;
constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu";
// Tried in order for code points a face lacks.
constexpr const char* kFallbackFonts[] = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};

// Shelf packing: glyphs fill rows left to right; a row is as tall as its
// tallest glyph.
struct AtlasPage {
  Ref<Texture2D> texture;
  int shelfY = kPadding;
  int shelfHeight = 0;
  int cursorX = kPadding;

  // The position for a w x h block, or false when the page is full.
  bool Place(int w, int h, int& x, int& y) {
    if (cursorX + w + kPadding > kPageSize) {
      shelfY += shelfHeight + kPadding;
      shelfHeight = 0;
      cursorX = kPadding;
    }
    if (shelfY + h + kPadding > kPageSize || w + 2 * kPadding > kPageSize) return false;
    x = cursorX;
    y = shelfY;
    cursorX += w + kPadding;
    shelfHeight = std::max(shelfHeight, h);
    return true;
  }
};

Texture2D* NewPage(size_t index) {
  auto* texture = New<Texture2D>(kPageSize, kPageSize, TextureFormat::RGBA32, false);
  texture->SetName(fmt::format("font atlas page {}", index));
  texture->SetSurvivesStageLoads(true);
  texture->SetWrapMode(TextureWrapMode::Clamp);
  // White everywhere, so filtering at glyph edges blends towards white, not black.
  constexpr std::uint8_t kClearWhite[4] = {255, 255, 255, 0};
  const std::span<std::uint8_t> bytes = texture->RawDataMutable();
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) std::memcpy(&bytes[i], kClearWhite, 4);
  texture->Apply(false);
  return texture;
}

// The files of the font, in the order they are tried: the game's own
// override in the resource folder, then the system's face.
std::vector<std::filesystem::path> FontFiles(const std::string& name) {
  const std::string file = name + ".ttf";
  const std::filesystem::path folders[] = {Resources::Current().Root() / "fonts", kSystemFonts};
  std::vector<std::filesystem::path> found;
  for (const auto& folder : folders) {
    auto path = SafeJoin(folder, file);
    std::error_code ignored;
    if (path && std::filesystem::is_regular_file(*path, ignored)) found.push_back(*path);
  }
  return found;
}

class SdlFont final : public Font {
 public:
  ~SdlFont() override {
    for (TTF_Font* fallback : fallbacks)
      if (fallback != nullptr) TTF_CloseFont(fallback);
    if (face != nullptr) TTF_CloseFont(face);
  }

  int PixelSize() const override { return pixelSize; }
  float Ascent() const override { return static_cast<float>(TTF_FontAscent(face)); }
  float LineHeight() const override { return static_cast<float>(TTF_FontLineSkip(face)); }
  const Glyph& GetGlyph(char32_t codepoint) override;
  bool HasGlyph(char32_t codepoint) override;

  std::string name;
  int pixelSize = 0;
  TTF_Font* face = nullptr;
  // Opened on the first code point the face lacks; nullptr where a fallback
  // font is not installed.
  std::vector<TTF_Font*> fallbacks;
  bool fallbacksOpened = false;
  std::vector<AtlasPage>* pages = nullptr;  // the library's, shared by its fonts
  std::unordered_map<char32_t, Glyph> glyphs;

  // The face that has the code point: this font's, else a fallback's, else
  // this font's (which then draws its missing-glyph box).
  TTF_Font* FaceFor(Uint32 code);
  Glyph Render(char32_t codepoint);
  // Copies the surface's alpha (top row first) into a page; false if no page
  // can take it.
  bool Pack(const SDL_Surface& surface, SDL_Rect crop, Glyph& glyph);
};

// Every font of one engine, and SDL_ttf's initialisation with them. The
// fonts share their atlas pages: a few texts in each of many sizes fill one
// page rather than a page each.
class FontLibrary final : public FontFaces {
 public:
  // SDL_ttf counts its initialisations, so each engine takes and drops its own.
  FontLibrary() : ready_(TTF_Init() == 0) {
    if (!ready_) Log::Error("Font: SDL_ttf cannot start: {}", TTF_GetError());
  }
  ~FontLibrary() override {
    fonts_.clear();
    if (ready_) TTF_Quit();
  }
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  Font* Get(const std::string& name, int pixelSize) override;

 private:
  bool ready_;
  std::vector<AtlasPage> pages_;
  std::map<std::pair<std::string, int>, std::unique_ptr<SdlFont>> fonts_;
  std::set<std::string> reported_;       // fonts that do not open
  std::set<std::string> reportedFiles_;  // files that do not open
};

}  // namespace

TTF_Font* SdlFont::FaceFor(Uint32 code) {
  if (TTF_GlyphIsProvided32(face, code) != 0) return face;
  if (!fallbacksOpened) {
    fallbacksOpened = true;
    const bool bold = (TTF_GetFontStyle(face) & TTF_STYLE_BOLD) != 0 || name.ends_with("-Bold");
    for (const char* file : kFallbackFonts) {
      TTF_Font* fallback = TTF_OpenFont(file, pixelSize);
      if (fallback != nullptr && bold) TTF_SetFontStyle(fallback, TTF_STYLE_BOLD);
      fallbacks.push_back(fallback);
    }
  }
  for (TTF_Font* fallback : fallbacks)
    if (fallback != nullptr && TTF_GlyphIsProvided32(fallback, code) != 0) return fallback;
  return face;
}

Glyph SdlFont::Render(char32_t codepoint) {
  Glyph glyph;
  const auto code = static_cast<Uint32>(codepoint);
  TTF_Font* source = FaceFor(code);
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(source, code, &minX, &maxX, &minY, &maxY, &advance) == 0)
    glyph.advance = static_cast<float>(advance);
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(source, code, SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return glyph;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (surface == nullptr) return glyph;

  // The visible pixels' bounds.
  int left = surface->w, right = -1, top = surface->h, bottom = -1;
  const auto* pixels = static_cast<const Uint8*>(surface->pixels);
  for (int row = 0; row < surface->h; ++row)
    for (int column = 0; column < surface->w; ++column)
      if (pixels[row * surface->pitch + column * 4 + 3] != 0) {
        left = std::min(left, column), right = std::max(right, column);
        top = std::min(top, row), bottom = std::max(bottom, row);
      }
  if (right >= left) {
    const SDL_Rect crop{left, top, right - left + 1, bottom - top + 1};
    glyph.box = {static_cast<float>(left + std::min(0, minX)), static_cast<float>(TTF_FontAscent(source) - bottom - 1),
                 static_cast<float>(crop.w), static_cast<float>(crop.h)};
    if (!Pack(*surface, crop, glyph)) {
      Log::Error("Font {} {}px: no atlas room for U+{:04X}", name, pixelSize, static_cast<unsigned>(codepoint));
      glyph.box = {};
    }
  }
  SDL_FreeSurface(surface);
  return glyph;
}

bool SdlFont::Pack(const SDL_Surface& surface, SDL_Rect crop, Glyph& glyph) {
  int x = 0, y = 0;
  if (pages->empty() || !pages->back().Place(crop.w, crop.h, x, y)) {
    pages->push_back({NewPage(pages->size())});
    if (!pages->back().Place(crop.w, crop.h, x, y)) return false;
  }
  Texture2D* texture = pages->back().texture.Get();
  if (texture == nullptr) return false;
  std::vector<Color32> block(static_cast<size_t>(crop.w) * static_cast<size_t>(crop.h));
  const auto* pixels = static_cast<const Uint8*>(surface.pixels);
  for (int row = 0; row < crop.h; ++row) {
    // Texture rows count from the bottom.
    const size_t target = static_cast<size_t>(crop.h - 1 - row) * static_cast<size_t>(crop.w);
    for (int column = 0; column < crop.w; ++column) {
      const Uint8 alpha = pixels[(crop.y + row) * surface.pitch + (crop.x + column) * 4 + 3];
      block[target + static_cast<size_t>(column)] = Color32{255, 255, 255, alpha};
    }
  }
  texture->SetPixels32(x, y, crop.w, crop.h, block);
  texture->Apply(false);
  glyph.texture = texture;
  constexpr auto kSize = static_cast<float>(kPageSize);
  glyph.uv = {static_cast<float>(x) / kSize, static_cast<float>(y) / kSize, static_cast<float>(crop.w) / kSize,
              static_cast<float>(crop.h) / kSize};
  return true;
}

const Glyph& SdlFont::GetGlyph(char32_t codepoint) {
  auto found = glyphs.find(codepoint);
  if (found != glyphs.end()) return found->second;
  return glyphs.emplace(codepoint, Render(codepoint)).first->second;
}

bool SdlFont::HasGlyph(char32_t codepoint) {
  TTF_Font* source = FaceFor(static_cast<Uint32>(codepoint));
  return TTF_GlyphIsProvided32(source, static_cast<Uint32>(codepoint)) != 0;
}

namespace {

Font* FontLibrary::Get(const std::string& name, int pixelSize) {
  const auto key = std::make_pair(name, pixelSize);
  if (auto found = fonts_.find(key); found != fonts_.end()) return found->second.get();
  if (!ready_ || reported_.contains(name)) return nullptr;
  // A file that does not open (a broken override) is named, and the next one is tried.
  TTF_Font* face = nullptr;
  for (const std::filesystem::path& file : FontFiles(name)) {
    face = TTF_OpenFont(file.c_str(), pixelSize);
    if (face != nullptr) break;
    if (reportedFiles_.insert(file.string()).second)
      Log::Error("Font: cannot open the font file '{}': {}", file.string(), TTF_GetError());
  }
  if (face == nullptr) {
    reported_.insert(name);
    Log::Error("Font: no file of the font '{}' opens; its texts are not drawn", name);
    return nullptr;
  }
  auto font = std::make_unique<SdlFont>();
  font->name = name;
  font->pixelSize = pixelSize;
  font->face = face;
  font->pages = &pages_;
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

}  // namespace

std::unique_ptr<FontFaces> MakeSdlFontFaces() { return std::make_unique<FontLibrary>(); }

}  // namespace platform
