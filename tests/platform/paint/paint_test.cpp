// The painting package: the soft round brush and strokes in a texture, and
// the hit-between tool painting the plate where its point A points.
#include "support/engine_fixture.h"

#include "platform/paint/paint.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/scene.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kRed{255, 0, 0, 255};

struct Pixel {
  int x, y;
};

// A square texture filled with opaque white, so whatever differs from white afterwards was
// painted.
Texture2D* WhiteTexture(int size, TextureWrapMode wrap = TextureWrapMode::Clamp) {
  auto* texture = New<Texture2D>(size, size);
  texture->SetWrapMode(wrap);
  texture->SetPixels32(std::vector<Color32>(static_cast<size_t>(size * size), kWhite));
  texture->Apply();
  return texture;
}

// ---- The brush ----

struct CoverageCase {
  float softness;
  float distance;
  float coverage;
};

// With radius 10 the hard core reaches out to 10 * (1 - softness). At softness 0.5 it ends at 5,
// coverage is half at 7.5, midway to the rim, and 0 from 10 on. With softness 0 the rim itself is
// already outside: 9.9 gives 1 and 10 gives 0.
class BrushCoverageTest : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(BrushCoverageTest, FallsFromTheHardCoreToTheRim) {
  const CoverageCase& c = GetParam();
  PaintBrush brush;
  brush.radius = 10;
  brush.softness = c.softness;
  EXPECT_NEAR(BrushCoverage(brush, c.distance), c.coverage, 1e-5f);
}

// The last two rows, and the one before them, go outside the usual ranges: a distance of 12 gives
// 0 and no negative value, softness -3 acts like 0, and softness 4 like 1.
INSTANTIATE_TEST_SUITE_P(Softness, BrushCoverageTest,
                         ::testing::Values(CoverageCase{0, 0, 1}, CoverageCase{0, 9.9f, 1}, CoverageCase{0, 10, 0},
                                           CoverageCase{1, 0, 1}, CoverageCase{1, 5, 0.5f}, CoverageCase{1, 10, 0},
                                           CoverageCase{0.5f, 5, 1}, CoverageCase{0.5f, 7.5f, 0.5f},
                                           CoverageCase{0.5f, 12, 0}, CoverageCase{-3, 9, 1},
                                           CoverageCase{4, 5, 0.5f}));

class PaintStrokeTest : public testing_support::EngineTest {
 protected:
  PaintStrokeTest() { Engine(); }
  // The third value is the softness. At 0 each covered pixel gets the brush's full strength, so
  // the tests can compare exact colours.
  static PaintBrush Red(float radius, float opacity = 1) { return {Color::Red(), radius, 0, opacity}; }
};

TEST_F(PaintStrokeTest, AStampBlendsByOpacityAndUploadsOnlyTheChangedRegion) {
  Texture2D* texture = WhiteTexture(64);
  // Read after the white fill, so the changed region asked for below holds the stroke alone.
  const auto revision = texture->Revision();
  // Equal ends make a single stamp instead of a stroke.
  ASSERT_TRUE(PaintStroke(*texture, {32, 32}, {32, 32}, Red(3, 0.5f)));
  const Color centre = texture->GetPixel(32, 32);
  EXPECT_NEAR(centre.r, 1, 1e-2f);
  // Half red over white leaves red at 1 and brings green from 1 to 0.5.
  EXPECT_NEAR(centre.g, 0.5f, 1e-2f);
  EXPECT_NEAR(centre.a, 1, 1e-2f);
  EXPECT_EQ(texture->GetPixel32(40, 32), kWhite);
  const auto upload = texture->ChangedSince(revision);
  ASSERT_TRUE(upload.has_value());
  // With its centre on 32 and a radius of 3, the stamp reaches pixels 29 to 34, which are 6.
  EXPECT_LE(upload->width, 6);
  EXPECT_LE(upload->height, 6);
}

TEST_F(PaintStrokeTest, AStrokeCoversTheSegmentBetweenItsEnds) {
  Texture2D* texture = WhiteTexture(64);
  PaintStroke(*texture, {10, 20}, {50, 20}, Red(2));
  // The samples lie 10 pixels apart with a radius of 2, so stamps at the two ends alone would
  // leave those between them white.
  for (int x : {10, 20, 30, 40, 50}) EXPECT_EQ(texture->GetPixel32(x, 20), kRed) << x;
  EXPECT_EQ(texture->GetPixel32(30, 24), kWhite);
  EXPECT_EQ(texture->GetPixel32(55, 20), kWhite);
}

TEST_F(PaintStrokeTest, EdgesClampByLeavingPixelsOutAndRepeatByWrapping) {
  Texture2D* clamped = WhiteTexture(32, TextureWrapMode::Clamp);
  // The stamp spans x from -2.5 to 3.5, so part of it falls off the left edge.
  PaintStroke(*clamped, {0.5f, 16}, {0.5f, 16}, Red(3));
  EXPECT_EQ(clamped->GetPixel32(0, 16), kRed);
  EXPECT_EQ(clamped->GetPixel32(31, 16), kWhite) << "nothing smears onto the far edge";

  Texture2D* repeating = WhiteTexture(32, TextureWrapMode::Repeat);
  PaintStroke(*repeating, {0.5f, 16}, {0.5f, 16}, Red(3));
  EXPECT_EQ(repeating->GetPixel32(31, 16), kRed) << "the stamp wraps round";
  // Wrapped round, pixel 28 has its centre at -3.5, 4 pixels from the stamp's centre and so
  // outside the radius. Pixel 31 sits at -0.5, 1 pixel away.
  EXPECT_EQ(repeating->GetPixel32(28, 16), kWhite);
}

// A brush 20 pixels wide meets itself across the edges of a 16 pixel texture, so many pixels lie
// under several copies of it. Each may still be blended once only.
TEST_F(PaintStrokeTest, AStrokeWiderThanARepeatingTextureBlendsNoPixelTwice) {
  for (const Vector2 to : {Vector2{8, 8}, Vector2{13, 10}, Vector2{2, 15}}) {
    Texture2D* texture = WhiteTexture(16, TextureWrapMode::Repeat);
    ASSERT_TRUE(PaintStroke(*texture, {8, 8}, to, Red(10, 0.5f)));
    int blended = 0;
    for (const Color32& pixel : texture->GetPixels32()) {
      // Half red over white takes green from 255 to about 128; a second blend would take it to
      // about 64. The braces turn the byte into an int, which would otherwise be printed as a
      // character.
      ASSERT_TRUE(pixel.g == 255 || std::abs(pixel.g - 128) <= 1) << "green " << int{pixel.g} << ": blended twice";
      blended += pixel.g == 255 ? 0 : 1;
    }
    // Without this the loop would also pass on a texture that was hardly painted; it holds 256
    // pixels.
    EXPECT_GT(blended, 100);
  }
}

TEST_F(PaintStrokeTest, NothingIsPaintedWithoutRadiusOrOpacity) {
  Texture2D* texture = WhiteTexture(16);
  const auto revision = texture->Revision();
  EXPECT_FALSE(PaintStroke(*texture, {8, 8}, {8, 8}, Red(0)));
  EXPECT_FALSE(PaintStroke(*texture, {8, 8}, {8, 8}, Red(4, 0)));
  // The third way to paint nothing: radius and opacity are fine, but the colour itself has an
  // alpha of 0.
  EXPECT_FALSE(PaintStroke(*texture, {8, 8}, {8, 8}, PaintBrush{Color::Clear(), 4, 0, 1}));
  EXPECT_EQ(texture->GetPixel32(8, 8), kWhite);
  // A refused stroke must not count as a change either, or the texture would be uploaded for
  // nothing.
  EXPECT_FALSE(texture->ChangedSince(revision).has_value());
}

// ---- The stamp against its plain definition ----

// Every pixel compared with the brush as defined: coverage by the distance
// from its centre to the segment (the nearest copy of the segment on a
// repeating texture), blended "over" in floats. Covers the byte orders, the
// three-byte rows, wrapping corners, clamped edges, still and swept brushes.
struct ReferenceCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  TextureFormat format;
  TextureWrapMode wrap;
  // Equal points mean a still brush.
  Vector2 from, to;
  PaintBrush brush;
};

class StampReferenceTest : public testing_support::EngineTest, public ::testing::WithParamInterface<ReferenceCase> {
 protected:
  StampReferenceTest() { Engine(); }
};

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float lengthSquared = ab.SqrMagnitude();
  // The nearest point is kept between the ends: for a segment from (0, 0) to (10, 0) and the point
  // (13, 4), t is 1.3, becomes 1, and the distance is 5. A segment of no length would divide by
  // zero, so it counts as its first point.
  const float t = lengthSquared > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / lengthSquared) : 0.0f;
  return Vector2::Distance(p, a + ab * t);
}

TEST_P(StampReferenceTest, MatchesThePerPixelDefinition) {
  const ReferenceCase& c = GetParam();
  constexpr int kSize = 32;
  auto* texture = New<Texture2D>(kSize, kSize, c.format);
  texture->SetWrapMode(c.wrap);
  std::vector<Color32> before;
  // Each channel follows its own gradient, so swapped channels or a shifted row cannot go
  // unnoticed. At 32 by 32 the values stay within a byte; the largest is 7 * 31 = 217.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      before.push_back({static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                        static_cast<std::uint8_t>(200 - x - y), static_cast<std::uint8_t>(90 + 4 * x)});
  texture->SetPixels32(before);
  before = texture->GetPixels32();  // as the format stores them

  ASSERT_TRUE(PaintStroke(*texture, c.from, c.to, c.brush));

  // Opacity and the colour's own alpha multiply: the translucent case has 1 and 0.5, so it paints
  // at half strength.
  const float strength = Mathf::Clamp01(c.brush.opacity) * Mathf::Clamp01(c.brush.color.a);
  const Color32 paint = ToColor32(c.brush.color);
  const bool repeat = c.wrap == TextureWrapMode::Repeat;
  int mismatches = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float distance = std::numeric_limits<float>::max();
      // Tries the segment in place and shifted by one texture size each way, nine copies in all. A
      // stroke ending at x = 36 thus also ends at 4, where it paints the left edge. One size is
      // enough because the strokes reach less than that past an edge.
      for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
          if (!repeat && (ox != 0 || oy != 0)) continue;
          const Vector2 shift{static_cast<float>(ox * kSize), static_cast<float>(oy * kSize)};
          // The half moves the measured point from the pixel's corner to its centre.
          distance = std::min(distance, DistanceToSegment({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f},
                                                          c.from + shift, c.to + shift));
        }
      // The coverage comes from the function under test, whose values are pinned by the brush
      // cases above. What this test adds is the geometry, the blending and the byte layout.
      const float alpha = strength * BrushCoverage(c.brush, distance);
      const Color32 old = before[static_cast<size_t>(y * kSize + x)];
      auto blend = [&](std::uint8_t below, std::uint8_t above) {
        // The bytes become ints before the subtraction, so painting a darker colour gives a
        // negative step: from 200 towards 0 at 0.5 is 100.
        return static_cast<int>(std::lround(below + (above - below) * alpha));
      };
      // Alpha moves towards 255 and not towards the brush's own alpha, which already went into the
      // strength. A format without alpha reads back as opaque.
      const int expected[4] = {blend(old.r, paint.r), blend(old.g, paint.g), blend(old.b, paint.b),
                               c.format == TextureFormat::RGB24 ? 255 : blend(old.a, 255)};
      const Color32 got = texture->GetPixel32(x, y);
      const int actual[4] = {got.r, got.g, got.b, got.a};
      for (int channel = 0; channel < 4; ++channel) {
        // A difference of one step is allowed, as the painter may round differently from the
        // floats here.
        if (std::abs(actual[channel] - expected[channel]) <= 1) continue;
        // Only the first five are described, to keep a broken brush from flooding the log; the
        // count below still covers all of them.
        if (++mismatches <= 5)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << channel << ": " << actual[channel]
                        << ", expected " << expected[channel];
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Brushes, StampReferenceTest,
                         ::testing::Values(ReferenceCase{"SoftStill",
                                                         TextureFormat::RGBA32,
                                                         TextureWrapMode::Clamp,
                                                         {10.3f, 12.7f},
                                                         {10.3f, 12.7f},
                                                         {Color{0.9f, 0.1f, 0.3f, 1}, 6, 0.5f, 0.8f}},
                                           ReferenceCase{"ArgbOverTheWrappedCorner",
                                                         TextureFormat::ARGB32,
                                                         TextureWrapMode::Repeat,
                                                         {1.2f, 30.5f},
                                                         {1.2f, 30.5f},
                                                         {Color{0.2f, 0.7f, 0.4f, 1}, 5, 0.35f, 1}},
                                           ReferenceCase{"RgbSweptPastTheRightEdge",
                                                         TextureFormat::RGB24,
                                                         TextureWrapMode::Repeat,
                                                         {28.5f, 3},
                                                         {36, 8},
                                                         {Color{0.1f, 0.2f, 0.9f, 1}, 4, 0.6f, 0.7f}},
                                           ReferenceCase{"HardSweptIntoTheClampedCorner",
                                                         TextureFormat::RGBA32,
                                                         TextureWrapMode::Clamp,
                                                         {20.4f, 9.1f},
                                                         {31.2f, -1.5f},
                                                         {Color{1, 0.8f, 0, 1}, 3.5f, 0, 1}},
                                           ReferenceCase{"TranslucentColourSwept",
                                                         TextureFormat::RGBA32,
                                                         TextureWrapMode::Repeat,
                                                         {4, 4},
                                                         {12.6f, 19.9f},
                                                         {Color{0.5f, 0, 0.5f, 0.5f}, 7, 1, 1}}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- The tool over the plate ----

// A 2 × 2 plate in the XZ plane at y = 0 (u along +X, v along +Z) with a
// 64 × 64 white texture, and a tool 1 above it whose point A looks down.
class HitBetweenTest : public testing_support::EngineTest {
 protected:
  static constexpr int kSize = 64;

  HitBetweenTest() {
    Engine();
    // Kept apart from what gets painted, so a test can check that it stays white.
    shared = WhiteTexture(kSize);
    sharedMaterial = Material::Create(ShaderKind::Unlit);
    sharedMaterial->SetMainTexture(shared);

    plate = SceneObject::Create("Plate");
    plate->AddComponent<MeshFilter>()->mesh = Mesh::Plane(2, 2, 4);
    plate->AddComponent<MeshRenderer>()->SetMaterial(sharedMaterial);
    plate->AddComponent<MeshCollider>();
    paintable = plate->AddComponent<Paintable>();

    tool = SceneObject::Create("Tool");
    SceneObject* point = SceneObject::Create("PointA");
    point->GetTransform()->SetParent(tool->GetTransform(), false);
    // A quarter turn about X makes the point's forward direction look straight down. Being a child
    // of the tool, it moves along with it.
    point->GetTransform()->SetLocalEulerAngles({90, 0, 0});
    decal = tool->AddComponent<PaintDecal>();
    decal->color = Color::Red();
    // In texture pixels, which makes the distance for joining stamps 8 * 3 = 24 pixels.
    decal->radius = 3;
    decal->softness = 0;
    hitBetween = tool->AddComponent<HitBetween>();
    hitBetween->pointA = point->GetTransform();
    // No waiting between stamps, so a single frame is enough to paint.
    hitBetween->paintInterval = 0;
    MoveTool(0.5f, 0.5f);
  }

  // Plate coordinates run from -1 to 1, so the pixel is (x + 1) / 2 * 64: 0.5 gives 48 and -0.5
  // gives 16.
  void MoveTool(float x, float z) { tool->GetTransform()->SetPosition({x, 1, z}); }

  // The texture pixel under the tool, from the plate's own ray cast.
  Pixel PixelUnderTool() {
    RaycastHit hit;
    // An ASSERT cannot be used here, since it returns without a value and this function has to
    // return a pixel.
    EXPECT_TRUE(Physics::Raycast(hitBetween->PaintRay(), hit));
    // The cast rounds down, and a coordinate of exactly 1 would give 64, one past the last pixel.
    // The tool therefore has to stay inside the plate's far edges.
    return {static_cast<int>(hit.textureCoord.x * kSize), static_cast<int>(hit.textureCoord.y * kSize)};
  }
  // Reads the paintable's own texture, not the shared one the plate started with.
  Color32 Painted(Pixel pixel) { return paintable->PaintTexture()->GetPixel32(pixel.x, pixel.y); }

  Texture2D* shared = nullptr;
  Material* sharedMaterial = nullptr;
  SceneObject* plate = nullptr;
  Paintable* paintable = nullptr;
  SceneObject* tool = nullptr;
  PaintDecal* decal = nullptr;
  HitBetween* hitBetween = nullptr;
};

TEST_F(HitBetweenTest, ItPaintsTheDecalWhereItsPointALooksAndNowhereElse) {
  const Vector3 down = hitBetween->PaintRay().direction;
  ASSERT_NEAR(down.y, -1, 1e-5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(hitBetween->PaintRay(), hit));
  // The plate runs from -1 to 1, so 0.5 lies at (0.5 + 1) / 2 = 0.75 of its width.
  EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
  EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-4f);
  const Pixel under = PixelUnderTool();
  Frames(1);
  EXPECT_EQ(Painted(under), kRed);
  EXPECT_EQ(Painted({10, 10}), kWhite);
  EXPECT_EQ(Painted({48, 56}), kWhite) << "beyond the radius";
}

TEST_F(HitBetweenTest, TheSharedTextureAndMaterialStayUntouched) {
  Frames(1);
  const Pixel under = PixelUnderTool();
  EXPECT_EQ(shared->GetPixel32(under.x, under.y), kWhite);
  auto* renderer = plate->GetComponent<MeshRenderer>();
  // Painting gave the renderer a material of its own that shows the paintable's texture. Other
  // objects using the shared material therefore do not show the paint.
  EXPECT_NE(renderer->GetMaterial(), sharedMaterial);
  EXPECT_EQ(renderer->GetMaterial()->MainTexture(), paintable->PaintTexture());
  EXPECT_EQ(sharedMaterial->MainTexture(), shared);
}

TEST_F(HitBetweenTest, DisablingStopsPaintingAndEnablingStartsAFreshStroke) {
  Frames(1);
  hitBetween->SetEnabled(false);
  MoveTool(-0.5f, -0.5f);
  const Pixel second = PixelUnderTool();
  // Ten frames with no interval would have left a stamp if the disabled tool still painted.
  Frames(10);
  EXPECT_EQ(Painted(second), kWhite);

  hitBetween->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Painted(second), kRed);
  // Pixel (32, 32) is halfway between the old place at (48, 48) and the new one at (16, 16), so a
  // line joining them would cross it.
  EXPECT_EQ(Painted({32, 32}), kWhite) << "no line back to where the last stroke ended";
}

TEST_F(HitBetweenTest, ConsecutiveNearbyStampsJoinIntoAStrokeAndFarOnesDoNot) {
  MoveTool(-0.6f, 0);
  Frames(1);
  MoveTool(-0.2f, 0);  // 12.8 pixels on: within the join distance of 8 radii
  Frames(1);
  // The stamps sit at about 12.8 and 25.6 with a radius of 3, so pixel 19 is out of reach of both
  // and only the stroke between them can colour it.
  EXPECT_EQ(Painted({(13 + 26) / 2, 32}), kRed) << "the gap is filled";

  MoveTool(0.7f, 0);  // 28.8 pixels on: more than 8 radii, a new stroke
  Frames(1);
  EXPECT_EQ(Painted({54, 32}), kRed);
  // Lies between the stamps at 25.6 and 54.4 and outside both, so it would be red if they had been
  // joined.
  EXPECT_EQ(Painted({40, 32}), kWhite);
}

TEST_F(HitBetweenTest, StampsFollowThePaintIntervalInGameTime) {
  hitBetween->paintInterval = 0.25f;
  Frames(1);  // the first stamp comes at once
  MoveTool(-0.5f, -0.5f);
  const Pixel second = PixelUnderTool();
  // 5 frames must stay within the quarter second and 17 must go past it. The test thus relies on a
  // frame time of roughly 15 to 50 milliseconds.
  Frames(5);
  EXPECT_EQ(Painted(second), kWhite);
  Frames(12);
  EXPECT_EQ(Painted(second), kRed);
}

TEST_F(HitBetweenTest, ColliderWithoutPaintableBlocksButTheToolsOwnCollidersDoNot) {
  // Taken before the body is added, because the plain ray cast behind it would then hit the body
  // instead of the plate.
  const Pixel under = PixelUnderTool();
  SceneObject* body = SceneObject::Create("Body");
  body->GetTransform()->SetParent(tool->GetTransform(), false);
  // Half a unit below the tool, so it sits between point A and the plate and moves along with
  // them.
  body->GetTransform()->SetLocalPosition({0, -0.5f, 0});
  body->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
  RaycastHit first;
  ASSERT_TRUE(Physics::Raycast(hitBetween->PaintRay(), first));
  ASSERT_EQ(first.collider->GetSceneObject(), body) << "the body is in the ray's way";
  Frames(1);
  EXPECT_EQ(Painted(under), kRed) << "the tool's body is not in the way";

  SceneObject* shield = SceneObject::Create("Shield");
  shield->GetTransform()->SetPosition({-0.5f, 0.25f, -0.5f});
  shield->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
  MoveTool(-0.5f, -0.5f);
  Frames(1);
  // The pixel is written out because a plain ray cast would now stop at the body. At -0.5 it is
  // (-0.5 + 1) / 2 * 64 = 16, right below the shield.
  EXPECT_EQ(Painted({16, 16}), kWhite);
}

TEST_F(HitBetweenTest, APaintableFindsItsTextureLateWhenTheRendererGetsOneAfterWaking) {
  SceneObject* late = SceneObject::Create("Late");
  late->AddComponent<MeshFilter>()->mesh = Mesh::Plane(2, 2, 1);
  auto* renderer = late->AddComponent<MeshRenderer>();
  auto* latePaintable = late->AddComponent<Paintable>();
  // With no material yet there is no texture to copy. The null must not be remembered, since the
  // same call has to succeed once the renderer has one.
  EXPECT_EQ(latePaintable->PaintTexture(), nullptr);
  renderer->SetMaterial(sharedMaterial);
  ASSERT_NE(latePaintable->PaintTexture(), nullptr);
  EXPECT_NE(latePaintable->PaintTexture(), shared);
}

}  // namespace
