/*
 * Lays out one fixed-width column per entry on a single new texture and paints it with plain pixel
 * writes. MakeContactSheet covers the sheet with the background colour and then works through a
 * Canvas, whose Fill, Photo and Text all end in Put, the one place that flips rows and clips to
 * the sheet's edges. Layout code can therefore count y downwards while the texture counts its rows
 * from the bottom. Text blends with what lies under it, so the order of drawing matters.
 */
#include "app/contact_sheet.h"

#include "platform/base/object_registry.h"
#include "platform/render/texture.h"
#include "platform/ui/font.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace app {

namespace {

using platform::Color32;
using platform::Texture2D;

constexpr int kCellWidth = 300;
constexpr int kPhotoBox = 280;  // the photo fits a square of this side
constexpr int kMargin = 10;
constexpr int kInfoHeight = 170;
constexpr Color32 kBackground{252, 236, 230, 255};
constexpr Color32 kInk{92, 40, 66, 255};
constexpr Color32 kWon{52, 150, 112, 255};
constexpr Color32 kLost{170, 60, 70, 255};

// Draws on the sheet in rows counted from the top.
class Canvas {
 public:
  explicit Canvas(Texture2D& sheet) : sheet_(sheet) {}

  void Fill(int x, int y, int width, int height, Color32 colour) {
    for (int row = y; row < y + height; ++row)
      for (int column = x; column < x + width; ++column) Put(column, row, colour, 1);
  }

  // The photo scaled (bilinear) into the box, centred, keeping its aspect.
  void Photo(const Texture2D& photo, int x, int y, int box) {
    // The smaller ratio wins, so the whole photo fits: 720x1280 in a box of 280 gives min(0.389,
    // 0.219), a picture of 157 by 280.
    const float scale = std::min(static_cast<float>(box) / static_cast<float>(photo.Width()),
                                 static_cast<float>(box) / static_cast<float>(photo.Height()));
    // At least one pixel each way, so that a very thin photo does not shrink to nothing.
    const int width = std::max(1, static_cast<int>(static_cast<float>(photo.Width()) * scale));
    const int height = std::max(1, static_cast<int>(static_cast<float>(photo.Height()) * scale));
    const int left = x + (box - width) / 2;
    const int top = y + (box - height) / 2;
    // A white frame of 4 pixels; it must be drawn before the photo, which covers its middle.
    Fill(left - 4, top - 4, width + 8, height + 8, {255, 255, 255, 255});
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column) {
        // Photo rows count from the bottom too.
        const float u = (static_cast<float>(column) + 0.5f) / static_cast<float>(width);
        // Sampling at pixel centres: with 280 rows, row 0 reads v = 0.998, just inside the photo's
        // top edge.
        const float v = 1 - (static_cast<float>(row) + 0.5f) / static_cast<float>(height);
        Put(left + column, top + row, platform::ToColor32(photo.GetPixelBilinear(u, v)), 1);
      }
  }

  // Text with its top at `y`, centred on `centre`.
  void Text(const std::string& text, int centre, int y, int size, Color32 colour) {
    platform::Font* font = platform::Font::Get("DejaVuSans-Bold", size);
    // Without the font the sheet still gets its photos and swatches, only no captions.
    if (font == nullptr) return;
    float width = 0;
    // A first pass adds up the advances to find where centred text starts. Text is read byte by
    // byte, one glyph per byte, so it suits single-byte characters only; the cast keeps bytes
    // above 127 from turning negative.
    for (const char c : text) width += font->GetGlyph(static_cast<unsigned char>(c)).advance;
    float pen = static_cast<float>(centre) - width / 2;
    const float baseline = static_cast<float>(y) + font->Ascent();
    for (const char c : text) {
      const platform::Glyph& glyph = font->GetGlyph(static_cast<unsigned char>(c));
      if (glyph.texture != nullptr) DrawGlyph(glyph, pen, baseline, colour);
      pen += glyph.advance;
    }
  }

 private:
  void DrawGlyph(const platform::Glyph& glyph, float pen, float baseline, Color32 colour) {
    const Texture2D& atlas = *glyph.texture;
    // Rounded, not truncated, so that a product such as 63.9999 still gives texel 64.
    const int atlasX = static_cast<int>(glyph.uv.x * static_cast<float>(atlas.Width()) + 0.5f);
    const int atlasY = static_cast<int>(glyph.uv.y * static_cast<float>(atlas.Height()) + 0.5f);
    const auto width = static_cast<int>(glyph.box.width);
    const auto height = static_cast<int>(glyph.box.height);
    // The glyph's bottom row is box.y above the baseline.
    const int left = static_cast<int>(pen + glyph.box.x);
    // With the baseline at 100 and box.y at -3 the lowest row is 102. Atlas rows run upwards,
    // hence bottom - j below.
    const int bottom = static_cast<int>(baseline - glyph.box.y) - 1;
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i) {
        const float coverage = static_cast<float>(atlas.GetPixel32(atlasX + i, atlasY + j).a) / 255.0f;
        if (coverage > 0) Put(left + i, bottom - j, colour, coverage);
      }
  }

  void Put(int x, int yFromTop, Color32 colour, float weight) {
    // The sheet is 460 high, so row 0 from the top is y = 459.
    const int y = sheet_.Height() - 1 - yFromTop;
    if (x < 0 || y < 0 || x >= sheet_.Width() || y >= sheet_.Height()) return;
    const Color32 under = sheet_.GetPixel32(x, y);
    // Weight 0 keeps the old value and 1 replaces it; 252 under 92 at weight 0.5 gives 172.
    auto mix = [weight](std::uint8_t a, std::uint8_t b) {
      return static_cast<std::uint8_t>(static_cast<float>(a) * (1 - weight) + static_cast<float>(b) * weight + 0.5f);
    };
    sheet_.SetPixel32(x, y, {mix(under.r, colour.r), mix(under.g, colour.g), mix(under.b, colour.b), 255});
  }

  Texture2D& sheet_;
};

Color32 Opaque(Color32 c) { return {c.r, c.g, c.b, 255}; }

}  // namespace

Texture2D* MakeContactSheet(const std::vector<ContactEntry>& entries) {
  // An empty list still gets one blank column, so the texture never has zero width.
  const int columns = std::max<int>(1, static_cast<int>(entries.size()));
  auto* sheet = platform::New<Texture2D>(columns * kCellWidth, kMargin + kPhotoBox + kInfoHeight);
  sheet->SetPixels32(std::vector<Color32>(static_cast<size_t>(sheet->Width() * sheet->Height()), kBackground));
  Canvas canvas(*sheet);
  for (size_t i = 0; i < entries.size(); ++i) {
    const ContactEntry& entry = entries[i];
    const int x = static_cast<int>(i) * kCellWidth;
    const int centre = x + kCellWidth / 2;
    if (entry.photo != nullptr) canvas.Photo(*entry.photo, x + (kCellWidth - kPhotoBox) / 2, kMargin, kPhotoBox);
    // From here y walks down the column: level at 302, swatches at 342, their captions at 406,
    // score at 432, all within the 460 rows.
    int y = kMargin + kPhotoBox + 12;
    canvas.Text(fmt::format("LEVEL {}", entry.level), centre, y, 26, kInk);
    y += 40;
    // Target and mix swatches, side by side with their captions.
    constexpr int kSwatch = 60;
    canvas.Fill(centre - kSwatch - 12, y, kSwatch, kSwatch, Opaque(entry.target));
    canvas.Fill(centre + 12, y, kSwatch, kSwatch, Opaque(entry.mixed));
    canvas.Text("target", centre - kSwatch / 2 - 12, y + kSwatch + 4, 15, kInk);
    canvas.Text("mix", centre + kSwatch / 2 + 12, y + kSwatch + 4, 15, kInk);
    y += kSwatch + 30;
    canvas.Text(fmt::format("{}%  {}", entry.score, entry.won ? "won" : "lost"), centre, y, 24,
                entry.won ? kWon : kLost);
  }
  sheet->Apply();
  return sheet;
}

}  // namespace app
