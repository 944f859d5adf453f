// Textures on the CPU side: pixel formats, wrap modes, bilinear sampling,
// the dirty region that Apply hands to the renderer and the mip chain; and
// sprites cut from a texture.
#include "support/engine_fixture.h"

#include "platform/base/object_registry.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

// A colour that tells every pixel of a small texture apart.
Color32 Marker(int x, int y) {
  // Distinct for columns and rows 0 to 25, where the largest values are 251 and 252; past that the
  // byte wraps round and markers repeat.
  return {static_cast<std::uint8_t>(10 * x + 1), static_cast<std::uint8_t>(10 * y + 2), 7, 200};
}

// Does not call Apply, so the pixels written here still wait to be handed to the renderer.
void Fill(Texture2D& texture) {
  for (int y = 0; y < texture.Height(); ++y)
    for (int x = 0; x < texture.Width(); ++x) texture.SetPixel32(x, y, Marker(x, y));
}

struct FormatCase {
  TextureFormat format;
  std::vector<std::uint8_t> bytes;  // of (10, 20, 30, 40) as stored
  Color32 read;                     // what reading it back gives
  Color32 blank;                    // what a new pixel reads as
};

TEST(TextureTest, EachFormatStoresItsByteOrderAndReadsBack) {
  const std::vector<FormatCase> cases = {
      {TextureFormat::RGBA32, {10, 20, 30, 40}, {10, 20, 30, 40}, {0, 0, 0, 0}},
      {TextureFormat::RGB24, {10, 20, 30}, {10, 20, 30, 255}, {0, 0, 0, 255}},
      {TextureFormat::ARGB32, {40, 10, 20, 30}, {10, 20, 30, 40}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Texture2D texture(3, 2, c.format);
    EXPECT_EQ(texture.GetPixel32(2, 1), c.blank);
    texture.SetPixel32(1, 1, {10, 20, 30, 40});
    // Pixels are stored row by row from the bottom without padding. In a texture 3 wide, (1, 1) is
    // pixel 3 + 1 = 4, so its bytes start at 12 in RGB24 and at 16 in the four-byte formats.
    const size_t offset = static_cast<size_t>(3 + 1) * c.bytes.size();
    const std::vector<std::uint8_t> stored(
        texture.RawData().begin() + static_cast<std::ptrdiff_t>(offset),
        texture.RawData().begin() + static_cast<std::ptrdiff_t>(offset + c.bytes.size()));
    EXPECT_EQ(stored, c.bytes) << static_cast<int>(c.format);
    EXPECT_EQ(texture.GetPixel32(1, 1), c.read);
    EXPECT_EQ(texture.RawData().size(), 6 * c.bytes.size());
  }
}

TEST(TextureTest, CopyingPixelsKeepsThemInEveryFormatAndRefusesAnotherSize) {
  LogCapture log;
  Texture2D source(3, 2, TextureFormat::ARGB32);
  Fill(source);
  // The first copy has the source's own format; the second must reorder the channels and still
  // read back the same colours.
  for (const TextureFormat format : {TextureFormat::ARGB32, TextureFormat::RGBA32}) {
    Texture2D copy(3, 2, format);
    copy.CopyPixels(source);
    EXPECT_EQ(copy.GetPixels32(), source.GetPixels32()) << static_cast<int>(format);
    copy.Apply();
    EXPECT_EQ(copy.ChangedSince(0), (RectInt{0, 0, 3, 2})) << "every pixel goes to the renderer";
  }
  Texture2D other(2, 2, TextureFormat::ARGB32);
  other.CopyPixels(source);
  // A source of another size is refused as a whole: one error, and the pixels stay blank.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(other.GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
}

TEST(TextureTest, FloatColoursRoundToEightBitChannels) {
  Texture2D texture(2, 2);
  texture.SetPixel(0, 1, {1.0f, 0.5f, 0.0f, 0.25f});
  // Rounded to the nearest step: 0.5 x 255 = 127.5 becomes 128, and 0.25 x 255 = 63.75 becomes 64.
  // Reading back therefore gives 128 / 255, not exactly 0.5.
  EXPECT_EQ(texture.GetPixel32(0, 1), (Color32{255, 128, 0, 64}));
  const Color read = texture.GetPixel(0, 1);
  EXPECT_FLOAT_EQ(read.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(read.a, 64 / 255.0f);

  // Each of these is a whole step (0.2 x 255 = 51), so the colours survive the trip through bytes.
  std::vector<Color> all(4, Color{0.2f, 0.4f, 0.6f, 0.8f});
  texture.SetPixels(all);
  for (const Color32 c : texture.GetPixels32()) EXPECT_EQ(c, (Color32{51, 102, 153, 204}));
  EXPECT_FLOAT_EQ(texture.GetPixels()[3].b, 0.6f);
}

struct WrapCase {
  TextureWrapMode mode;
  int x, y;
  int expectedX, expectedY;
};

TEST(TextureTest, OutOfRangeCoordinatesResolveByTheWrapMode) {
  const std::vector<WrapCase> cases = {
      {TextureWrapMode::Repeat, -1, 0, 3, 0},  {TextureWrapMode::Repeat, 4, 5, 0, 1},
      {TextureWrapMode::Repeat, -5, -9, 3, 3}, {TextureWrapMode::Repeat, 2, 11, 2, 3},
      {TextureWrapMode::Clamp, -1, 0, 0, 0},   {TextureWrapMode::Clamp, 4, 5, 3, 3},
      {TextureWrapMode::Clamp, -5, 2, 0, 2},   {TextureWrapMode::Clamp, 1, 4, 1, 3},
  };
  for (const auto& c : cases) {
    Texture2D texture(4, 4);
    texture.SetWrapMode(c.mode);
    Fill(texture);
    // Repeat needs a remainder that is never negative: -5 in a width of 4 is 3, where the C++ %
    // operator would give -1. Clamp takes 5 to the last index, 3.
    EXPECT_EQ(texture.GetPixel32(c.x, c.y), Marker(c.expectedX, c.expectedY)) << c.x << ", " << c.y;
    // Writing follows the same rule as reading: the write to the outside position must show up at
    // the wrapped or clamped pixel inside.
    texture.SetPixel32(c.x, c.y, {1, 2, 3, 4});
    EXPECT_EQ(texture.GetPixel32(c.expectedX, c.expectedY), (Color32{1, 2, 3, 4})) << c.x << ", " << c.y;
  }
}

struct BilinearCase {
  TextureWrapMode mode;
  float u, v;
  float red;  // expected, in 0..255
};

TEST(TextureTest, BilinearSamplingBlendsTheFourNearestPixelCentres) {
  // Red channel: 0 and 100 in the bottom row, 200 and 40 in the top row.
  const std::vector<BilinearCase> cases = {
      {TextureWrapMode::Clamp, 0.25f, 0.25f, 0},    // the centre of pixel (0, 0)
      {TextureWrapMode::Clamp, 0.75f, 0.75f, 40},   // the centre of pixel (1, 1)
      {TextureWrapMode::Clamp, 0.5f, 0.25f, 50},    // between the bottom two
      {TextureWrapMode::Clamp, 0.5f, 0.5f, 85},     // the mean of all four
      {TextureWrapMode::Clamp, 0.0f, 0.25f, 0},     // clamped onto the left column
      {TextureWrapMode::Repeat, 0.0f, 0.25f, 50},   // wrapped: half pixel (1, 0), half pixel (0, 0)
      {TextureWrapMode::Repeat, 1.25f, 0.25f, 0},   // one whole turn further
      {TextureWrapMode::Clamp, 0.375f, 0.25f, 25},  // a quarter of the way
  };
  for (const auto& c : cases) {
    Texture2D texture(2, 2);
    texture.SetWrapMode(c.mode);
    // Listed from the bottom row up: (0, 0), (1, 0), (0, 1), (1, 1).
    texture.SetPixels32(std::vector<Color32>{{0, 0, 0, 255}, {100, 0, 0, 255}, {200, 0, 0, 255}, {40, 0, 0, 255}});
    // In a texture two pixels wide the centres lie at u 0.25 and 0.75. At u 0.375 the sample is
    // (0.375 - 0.25) / 0.5 = a quarter of the way from 0 to 100, so 25. The middle of the texture
    // gives (0 + 100 + 200 + 40) / 4 = 85.
    const Color sample = texture.GetPixelBilinear(c.u, c.v);
    EXPECT_NEAR(sample.r * 255.0f, c.red, 1e-3f) << c.u << ", " << c.v;
    EXPECT_FLOAT_EQ(sample.a, 1.0f);
  }
}

TEST(TextureTest, EachApplyIsARevisionThatTellsWhatChangedSinceAnEarlierOne) {
  Texture2D texture(8, 8);
  EXPECT_FALSE(texture.ChangedSince(0));
  texture.SetPixel32(1, 2, {});
  texture.SetPixel32(5, 3, {});
  EXPECT_FALSE(texture.ChangedSince(0)) << "writes wait for Apply";
  texture.Apply();
  EXPECT_EQ(texture.Revision(), 1u);
  // The changes come as one bounding rectangle: writes at (1, 2) and (5, 3) give columns 1 to 5
  // and rows 2 to 3, including pixels nobody wrote.
  EXPECT_EQ(texture.ChangedSince(0), (RectInt{1, 2, 5, 2}));

  texture.SetPixels32(0, 6, 2, 2, std::vector<Color32>(4));
  texture.Apply();
  EXPECT_EQ(texture.ChangedSince(1), (RectInt{0, 6, 2, 2})) << "the second Apply's only";
  EXPECT_EQ(texture.ChangedSince(0), (RectInt{0, 2, 6, 6})) << "both, united";

  texture.Apply();
  // An Apply with nothing written still takes a number, so a revision counts Apply calls, not
  // changes.
  EXPECT_EQ(texture.Revision(), 3u);
  EXPECT_FALSE(texture.ChangedSince(2)) << "nothing written since";

  // A reader far behind still gets every change, in their union.
  for (int x = 0; x < 8; ++x) {
    texture.SetPixel32(x, 0, {});
    texture.Apply();
  }
  EXPECT_EQ(texture.ChangedSince(0), (RectInt{0, 0, 8, 8}));
  // The eight Applies of the loop are revisions 4 to 11. The last three wrote columns 5, 6 and 7
  // of row 0, which makes a rectangle 3 wide and 1 high.
  EXPECT_EQ(texture.ChangedSince(texture.Revision() - 3), (RectInt{5, 0, 3, 1})) << "the last few exactly";
}

TEST(TextureTest, TheMipChainIsATwoByTwoBoxFilterOfTheLevelBelow) {
  Texture2D texture(4, 4, TextureFormat::RGBA32, true);
  ASSERT_EQ(texture.MipmapCount(), 3);
  std::vector<Color32> pixels(16);
  for (int i = 0; i < 16; ++i) pixels[static_cast<size_t>(i)] = {static_cast<std::uint8_t>(i * 10), 0, 40, 255};
  texture.SetPixels32(pixels);
  texture.Apply();

  // Level 1 pixel (x, y) averages level 0 pixels (2x..2x+1, 2y..2y+1).
  const std::vector<Color32> level1 = {{25, 0, 40, 255}, {45, 0, 40, 255}, {105, 0, 40, 255}, {125, 0, 40, 255}};
  // Red in level 0 is ten times the pixel's index, so the first pixel here averages 0, 10, 40 and
  // 50 to 25. Averaging all four of these gives (25 + 45 + 105 + 125) / 4 = 75 for the last level.
  EXPECT_EQ(texture.MipLevel(1), level1);
  EXPECT_EQ(texture.MipLevel(2), (std::vector<Color32>{{75, 0, 40, 255}}));
  EXPECT_EQ(texture.MipLevel(0), pixels);
  EXPECT_EQ(texture.ChangedSince(0), (RectInt{0, 0, 4, 4}));

  // Without updating, the chain keeps its old contents; the next Apply
  // that updates catches up, and its levels go up again under the region.
  const auto revision = texture.Revision();
  texture.SetPixel32(3, 0, {255, 0, 40, 255});
  // Passing false sends level 0 but leaves the smaller levels as they were.
  texture.Apply(false);
  EXPECT_EQ(texture.MipLevel(1), level1);
  EXPECT_EQ(texture.ChangedSince(revision), (RectInt{3, 0, 1, 1}));
  texture.Apply();
  // Nothing was written since the last Apply, yet the region is reported again, because the levels
  // above it have only now been rebuilt and must be sent.
  EXPECT_EQ(texture.ChangedSince(revision + 1), (RectInt{3, 0, 1, 1}));
  EXPECT_EQ(texture.MipLevel(1)[1], (Color32{101, 0, 40, 255}));  // (20 + 255 + 60 + 70) / 4, rounded
  // Follows from the new value beside it: (25 + 101 + 105 + 125) / 4 = 89.
  EXPECT_EQ(texture.MipLevel(2)[0], (Color32{89, 0, 40, 255}));
  EXPECT_EQ(texture.MipLevel(1)[0], level1[0]);
}

TEST(TextureTest, MipmapCountFollowsTheLargerSide) {
  struct Case {
    int width, height;
    bool mipChain;
    int levels;
  };
  for (const Case& c :
       std::vector<Case>{{1, 1, true, 1}, {4, 4, true, 3}, {5, 3, true, 3}, {16, 2, true, 5}, {64, 64, false, 1}}) {
    Texture2D texture(c.width, c.height, TextureFormat::RGB24, c.mipChain);
    // The larger side is halved, rounding down, until it reaches 1: 5 goes 5, 2, 1 for three
    // levels, and 16 x 2 needs five because of the 16. Without a chain there is just the one.
    EXPECT_EQ(texture.MipmapCount(), c.levels) << c.width << "x" << c.height;
    EXPECT_EQ(texture.HasMipmaps(), c.mipChain);
    // A new chain already matches the blank level 0 (RGB24 reads opaque).
    EXPECT_EQ(texture.MipLevel(texture.MipmapCount() - 1).front(), (Color32{0, 0, 0, 255}));
  }
}

TEST(TextureTest, ReinitializeDropsThePixelsAndMarksEverythingForUpload) {
  Texture2D texture(4, 4);
  Fill(texture);
  texture.Apply();
  // Taken after the first Apply, so the change asked for below can come only from Reinitialize.
  const auto revision = texture.Revision();
  texture.Reinitialize(6, 2, TextureFormat::RGB24, false);
  EXPECT_EQ(texture.Width(), 6);
  EXPECT_EQ(texture.Height(), 2);
  EXPECT_EQ(texture.Format(), TextureFormat::RGB24);
  EXPECT_EQ(texture.GetPixel32(3, 1), (Color32{0, 0, 0, 255}));
  texture.Apply();
  // The rectangle is in the new size, although no pixel was written after the change.
  EXPECT_EQ(texture.ChangedSince(revision), (RectInt{0, 0, 6, 2}));
  // Level 0 alone takes 6 x 2 pixels of 3 bytes each, which is 36.
  EXPECT_GE(texture.MemorySize(), 36u);
}

TEST(TextureTest, BadSizesAreClampedWithAnError) {
  LogCapture log;
  Texture2D texture(0, Texture2D::kMaxSize + 1);
  EXPECT_EQ(texture.Width(), 1);
  EXPECT_EQ(texture.Height(), Texture2D::kMaxSize);
  // Each side is checked separately, so a bad width and a bad height give two errors.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  const Texture2D plain;
  EXPECT_EQ(plain.Width(), 1);
  EXPECT_EQ(plain.Format(), Texture2D::kDefaultFormat);
}

TEST(TextureTest, BlocksOutsideTheTextureAreClippedWithAnError) {
  LogCapture log;
  Texture2D texture(4, 4);
  Fill(texture);
  // Rows from the bottom, so block[0] is the lower left corner and block[3] the upper right.
  const std::vector<Color32> block = {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}};
  texture.SetPixels32(3, 3, 2, 2, block);
  EXPECT_EQ(texture.GetPixel32(3, 3), block[0]) << "only the block's corner lands inside";
  EXPECT_EQ(texture.GetPixel32(0, 0), Marker(0, 0)) << "no wrapping for blocks";
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);

  texture.SetPixels32(-1, -1, 2, 2, block);
  // A block placed at (-1, -1) has only its upper right corner inside, and that corner lands on
  // (0, 0).
  EXPECT_EQ(texture.GetPixel32(0, 0), block[3]);
  // Column -1 is cut off, so the result holds two pixels and not the three asked for; a caller
  // cannot assume the size it requested.
  EXPECT_EQ(texture.GetPixels32(-1, 2, 3, 1), (std::vector<Color32>{Marker(0, 2), Marker(1, 2)}));
  EXPECT_EQ(texture.GetPixels32(1, 1, 2, 2),
            (std::vector<Color32>{Marker(1, 1), Marker(2, 1), Marker(1, 2), Marker(2, 2)}));
  // Two clipped writes and one clipped read make three errors; the read wholly inside adds none.
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);

  // Three colours for four pixels, and below 15 for 16: a list of the wrong length is refused as a
  // whole, not written as far as it goes.
  texture.SetPixels32(0, 0, 2, 2, std::vector<Color32>(3));
  texture.SetPixels32(std::vector<Color32>(15));
  EXPECT_EQ(texture.GetPixel32(1, 1), Marker(1, 1)) << "wrong sizes change nothing";
  EXPECT_EQ(log.Count(LogLevel::Error), 5u);
}

class SpriteTest : public testing_support::EngineTest {};

TEST_F(SpriteTest, ASpriteIsATextureRectWithItsUvRectAndNativeSize) {
  Engine();
  auto* texture = New<Texture2D>(200, 100);
  Sprite* sprite = Sprite::Create(texture, {50, 25, 100, 50}, {0, 1}, 50);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetTexture(), texture);
  // The pixel rectangle divided by the texture's size: 50 / 200 and 25 / 100 for the corner, 100 /
  // 200 and 50 / 100 for the extent.
  EXPECT_EQ(sprite->UvRect(), (Rect{0.25f, 0.25f, 0.5f, 0.5f}));
  // In pixels: the 50 pixels per unit given above do not divide it.
  EXPECT_EQ(sprite->NativeSize(), (Vector2{100, 50}));
  EXPECT_EQ(sprite->Pivot(), (Vector2{0, 1}));
  EXPECT_EQ(sprite->PixelsPerUnit(), 50.0f);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
  EXPECT_EQ(Engine().Types().Find("Sprite"), &Sprite::StaticType());
  EXPECT_EQ(Engine().Types().Find("Texture2D"), &Texture2D::StaticType());
}

TEST_F(SpriteTest, ARectOutsideTheTextureIsClippedWithAnError) {
  Engine();
  auto* texture = New<Texture2D>(64, 64);
  Sprite* sprite = Sprite::Create(texture, {-10, 40, 30, 40});
  ASSERT_NE(sprite, nullptr);
  // From -10 to 20 across is cut to 0 to 20, and from 40 to 80 upwards ends at the texture's 64,
  // which leaves 20 x 24.
  EXPECT_EQ(sprite->GetRect(), (Rect{0, 40, 20, 24}));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "clipped"));
  // Without a texture there is nothing to cut from, and the result is null, where a bad rectangle
  // still gives a sprite.
  EXPECT_EQ(Sprite::Create(nullptr, {0, 0, 1, 1}), nullptr);
}

}  // namespace
