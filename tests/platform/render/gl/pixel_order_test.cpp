// A texture's pixels in RGBA order and back, as an OpenGL ES device uploads
// and reads them: every format keeps its own byte order in the texture, and
// only the block asked for is touched.
#include "support/engine_fixture.h"

#include "platform/base/object_registry.h"
#include "platform/render/gl/pixel_order.h"
#include "platform/render/texture.h"

#include <cstdint>
#include <vector>

using namespace platform;

namespace {

class PixelOrderTest : public testing_support::EngineTest {};

TEST_F(PixelOrderTest, EveryFormatGoesToRgbaAndBackInItsOwnByteOrder) {
  Engine();
  for (const TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24, TextureFormat::ARGB32}) {
    const int shown = static_cast<int>(format);
    // RGB24 keeps no alpha: it reads back opaque.
    const std::uint8_t alpha = format == TextureFormat::RGB24 ? 255 : 40;
    auto* texture = New<Texture2D>(4, 3, format, false);
    texture->SetPixel32(2, 1, Color32{10, 20, 30, 40});
    texture->SetPixel32(3, 2, Color32{50, 60, 70, 80});
    const std::vector<std::uint8_t> rgba = gl::RegionAsRgba(*texture, {2, 1, 2, 2});
    ASSERT_EQ(rgba.size(), 16u);
    EXPECT_EQ((std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 4)),
              (std::vector<std::uint8_t>{10, 20, 30, alpha}))
        << "the block's first pixel, format " << shown;
    EXPECT_EQ(rgba[12], 50) << "its last pixel, a row up, format " << shown;

    // Written one pixel to the left of where it came from: there, and nowhere else.
    auto* copy = New<Texture2D>(4, 3, format, false);
    const std::vector<Color32> grey(12, Color32{1, 2, 3, 4});
    copy->SetPixels32(grey);
    gl::WriteRgbaInto(rgba, 2, 2, *copy, 1, 1);
    EXPECT_EQ(copy->GetPixel32(1, 1), (Color32{10, 20, 30, alpha})) << "format " << shown;
    EXPECT_EQ(copy->GetPixel32(2, 2), texture->GetPixel32(3, 2)) << "format " << shown;
    EXPECT_EQ(copy->GetPixel32(3, 1), copy->GetPixel32(0, 0)) << "right of the block, format " << shown;
    EXPECT_EQ(copy->GetPixel32(1, 0), copy->GetPixel32(0, 0)) << "under the block, format " << shown;
    Object::DestroyImmediate(texture);
    Object::DestroyImmediate(copy);
  }
}

}  // namespace
