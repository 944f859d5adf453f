// The palette brush: stamps where its ray hits a plate, the proportion floor,
// the edges, the commit, and stamps compared with the per-pixel definition
// on whole textures.
#include "game/ray_point.h"
#include "game/color_blend.h"
#include "game/plate_control.h"
#include "support/engine_fixture.h"
#include "support/plate_scene.h"

#include "platform/paint/paint.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace platform;

namespace {

// Holds a RayPoint one unit above a plate, aimed straight down, and compares the texture after
// EmitRays() with the spot expected at the hit. A hit first lowers the proportion by one, down to
// 50, and then paints with the brush colour mixed into the plate colour at that share; a miss
// changes nothing. SetOldColor() stores the mix as the new plate colour and puts the proportion
// back to 100. The plate colour is static in PlateControl, so the fixture resets it for each test.
// The last test checks whole textures against DefinedStamp(), a plain pixel-by-pixel version of
// the same stamp.
class RayPointTest : public testing_support::EngineTest {
 protected:
  RayPoint* brush = nullptr;
  Texture2D* texture = nullptr;
  SceneObject* plate = nullptr;

  RayPointTest() {
    Engine();
    plate = testing_support::MakePlate();
    texture = New<Texture2D>(16, 16, TextureFormat::RGBA32);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    Fill(Color32{255, 255, 255, 255});

    SceneObject* holder = SceneObject::Create("brush");
    holder->GetTransform()->SetEulerAngles({90, 0, 0});  // forward points down
    brush = holder->AddComponent<RayPoint>();
    brush->texture = texture;
    brush->textureRCurve = AnimationCurve::Linear(0, 1, 1, 1);  // full weight everywhere
    brush->color32 = {200, 0, 0, 255};
    // Opaque black acts as the empty plate: strokes then have the pure brush colour at any
    // proportion, which lets tests expect exactly {200, 0, 0, 255}.
    PlateControl::ResetColors({0, 0, 0, 255});
  }

  // The pixel count is fixed at 16 x 16, so this fits the fixture's own texture and not the other
  // sizes used further down.
  void Fill(Color32 c) { texture->SetPixels32(std::vector<Color32>(16 * 16, c)); }
  // Over the plate point whose uv is (u, v).
  void PointAt(float u, float v) { brush->GetTransform()->SetPosition({u * 2 - 1, 1, v * 2 - 1}); }
  int Painted() const {
    int n = 0;
    for (const Color32& c : texture->GetPixels32()) n += c == Color32{255, 255, 255, 255} ? 0 : 1;
    return n;
  }
};

TEST_F(RayPointTest, AStampPaintsARoundSpotOfTheStrokeColourAtTheHit) {
  PointAt(0.5f, 0.5f);
  brush->radius = 3;
  // Taken before the stamp, so that ChangedSince() reports what the stamp itself changed.
  const auto revision = texture->Revision();
  brush->EmitRays();
  EXPECT_EQ(texture->GetPixel32(8, 8), (Color32{200, 0, 0, 255})) << "the empty plate paints the brush colour";
  EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{255, 255, 255, 255}));
  // Offsets (a, b) in -3..2 with a² + b² < 9: 25 of the 6 x 6 block.
  EXPECT_EQ(Painted(), 25);
  EXPECT_FLOAT_EQ(brush->proportion, 99);
  ASSERT_TRUE(texture->ChangedSince(revision).has_value());
}

TEST_F(RayPointTest, RadiusZeroPaintsNothingButCountsAndUploadsAndRadiusOnePaintsOnePixel) {
  // Aims at the middle of pixel 8 rather than at its border, so a small error in the hit's uv
  // cannot move the floor to a neighbouring pixel.
  PointAt(8.5f / 16, 8.5f / 16);
  brush->radius = 0;
  // Uploads the fixture's fill first, so that the higher revision seen below can only come from
  // the stamp.
  texture->Apply();
  const auto revision = texture->Revision();
  brush->EmitRays();
  EXPECT_EQ(Painted(), 0);
  EXPECT_FLOAT_EQ(brush->proportion, 99);
  EXPECT_GT(texture->Revision(), revision) << "applied for upload";
  brush->radius = 1;
  // The weight at distance 0 is 0.5. With radius 1 the offsets are -1 and 0, and only (0, 0) is
  // closer than 1, so this is the one weight used.
  brush->textureRCurve = AnimationCurve::Linear(0, 0.5f, 1, 0);
  brush->EmitRays();
  EXPECT_EQ(Painted(), 1);
  // x0 = floor(8.5 - 1) = 7: the pixel (7 + 1, 7 + 1) at weight 0.5 over white.
  const Color c = texture->GetPixel(8, 8);
  // White is 1 and the stroke's red is 200 / 255 = 0.784, so half of each gives about 0.892.
  EXPECT_NEAR(c.r, (1 + 200 / 255.0f) / 2, 1 / 255.0f);  // stored in 8 bits
  EXPECT_NEAR(c.g, 0.5f, 1 / 255.0f);
}

TEST_F(RayPointTest, AMissPaintsNothingAndKeepsTheProportion) {
  // The plate ends at 1 in x and z, so the ray passes it by.
  brush->GetTransform()->SetPosition({5, 1, 5});
  brush->radius = 3;
  brush->EmitRays();
  EXPECT_EQ(Painted(), 0);
  EXPECT_FLOAT_EQ(brush->proportion, 100);
}

TEST_F(RayPointTest, StampsNearTheCornerClampOntoTheEdgeColumnAndRow) {
  // 0.01 * 16 - 3 = -2.84, which floors to -3. The painted offsets -2 to 2 fall on columns -2 to
  // 2, and the negative ones are clamped to 0, so paint reaches column 2 at most and (3, 3) stays
  // white.
  PointAt(0.01f, 0.01f);
  brush->radius = 3;
  brush->EmitRays();
  EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{200, 0, 0, 255}));
  EXPECT_EQ(texture->GetPixel32(3, 3), (Color32{255, 255, 255, 255}));
}

TEST_F(RayPointTest, PositionsPastAnEdgeLandOnTheEdgeOrOnePastItAndGoNoFurther) {
  // On a repeating texture the clamp alone keeps the paint in place: left of
  // the texture is column 0 (nothing wraps to the right edge), and right of
  // it is at most the column one past the last, which wraps to column 0 only.
  texture->SetWrapMode(TextureWrapMode::Repeat);
  brush->radius = 3;
  auto paintedInColumn = [&](int x) {
    int n = 0;
    for (int y = 0; y < 16; ++y) n += texture->GetPixel32(x, y) == Color32{255, 255, 255, 255} ? 0 : 1;
    return n;
  };
  // 0.02 * 16 - 3 floors to -3, so part of the spot lies at negative columns. Unclamped, column -1
  // would wrap to 15 on this repeating texture.
  PointAt(0.02f, 0.5f);
  brush->EmitRays();
  EXPECT_GT(paintedInColumn(0), 0);
  EXPECT_EQ(paintedInColumn(15), 0);
  Fill({255, 255, 255, 255});
  PointAt(0.98f, 0.5f);  // x0 = floor(15.68 - 3) = 12: columns 12..15, then 16 (wraps to 0) twice
  brush->EmitRays();
  EXPECT_GT(paintedInColumn(15), 0);
  EXPECT_GT(paintedInColumn(0), 0);
  // The spot's last column is 17, which would wrap to 1 if it were not clamped to 16.
  EXPECT_EQ(paintedInColumn(1), 0);
}

TEST_F(RayPointTest, EachPixelBlendsAllFourChannelsByTheCurveAtItsDistanceOverTheRadius) {
  // The curve is its own argument, so the weight is d / r: the centre keeps
  // its colour, the rim takes most of the stroke's.
  brush->textureRCurve = AnimationCurve::Linear(0, 0, 1, 1);
  brush->radius = 4;
  // The alpha differs from the stroke's 255, so a blend that left alpha alone would show.
  const Color32 under{40, 80, 120, 100};
  Fill(under);
  PointAt(8.5f / 16, 8.5f / 16);  // x0 = y0 = floor(8.5 - 4) = 4: the centre is pixel (8, 8)
  brush->EmitRays();
  const Color stroke = ToColor(Color32{200, 0, 0, 255});
  struct Case {
    int dx, dy;
  };
  // The weights run from 0 at the centre to sqrt(13) / 4 = 0.90 at (-3, 2). At (0, -2) the weight
  // is 0.5, so red becomes (40 + 200) / 2 = 120 and alpha 177.5, hence the tolerance of one 8-bit
  // step.
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, -2}, Case{2, 2}, Case{-3, 0}, Case{-3, 2}}) {
    SCOPED_TRACE(testing::Message() << "offset " << c.dx << "," << c.dy);
    const float w = std::sqrt(static_cast<float>(c.dx * c.dx + c.dy * c.dy)) / 4;
    const Color expected = ToColor(under) * (1 - w) + stroke * w;
    const Color got = texture->GetPixel(8 + c.dx, 8 + c.dy);
    EXPECT_NEAR(got.r, expected.r, 1 / 255.0f);
    EXPECT_NEAR(got.g, expected.g, 1 / 255.0f);
    EXPECT_NEAR(got.b, expected.b, 1 / 255.0f);
    EXPECT_NEAR(got.a, expected.a, 1 / 255.0f);
  }
  // Offset -4 is inside the stamp's square, and the curve would give it weight 1, so only the
  // strict d < r test keeps this pixel unpainted.
  EXPECT_EQ(texture->GetPixel32(8 - 4, 8), under) << "d = r takes no paint";
}

TEST_F(RayPointTest, ThePlatesPaintStopsAtItsEdgesInsteadOfWrappingToTheOppositeOne) {
  // The plate's painted texture is a private copy that the plate clamps.
  auto* original = New<Texture2D>(16, 16, TextureFormat::RGBA32);
  original->SetPixels32(std::vector<Color32>(16 * 16, Color32{255, 255, 255, 255}));
  auto* surface = plate->AddComponent<Paintable>();
  surface->texture = original;
  plate->AddComponent<PlateControl>();
  // PlateControl needs this frame to set up the paint texture before PaintTexture() is read.
  Frames(1);
  brush->texture = surface->PaintTexture();
  EXPECT_EQ(brush->texture->WrapMode(), TextureWrapMode::Clamp);
  brush->radius = 3;
  // The same point made the repeating texture wrap paint into column 0; here the column one past
  // the edge falls back on column 15.
  PointAt(0.98f, 0.5f);
  brush->EmitRays();
  EXPECT_NE(brush->texture->GetPixel32(15, 8), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(brush->texture->GetPixel32(0, 8), (Color32{255, 255, 255, 255}));
}

TEST_F(RayPointTest, TheProportionStopsAt50AndTheCommitBlendsAtIt) {
  PointAt(0.5f, 0.5f);
  brush->radius = 1;
  PlateControl::oldColor({0, 0, 200, 255});
  // Fifty stamps bring the proportion from 100 to 50, and the other ten must leave it there.
  for (int i = 0; i < 60; ++i) brush->EmitRays();
  EXPECT_FLOAT_EQ(brush->proportion, 50);
  brush->SetOldColor();
  EXPECT_EQ(PlateControl::oldColor(), ColorBlend::Blend({200, 0, 0, 255}, {0, 0, 200, 255}, 50));
  EXPECT_FLOAT_EQ(brush->proportion, 100);
}

TEST_F(RayPointTest, TheFirstStampAfterACommitBlendsAt99) {
  PointAt(8.5f / 16, 8.5f / 16);
  brush->radius = 1;
  PlateControl::oldColor({0, 0, 200, 255});
  // No stamp came before, so this commit blends at 100 and changes the plate colour that the next
  // stroke mixes with.
  brush->SetOldColor();
  const Color32 mixed = PlateControl::oldColor();
  // The proportion drops to 99 before the colour is mixed, so the first stamp never blends at 100.
  // Full weight then puts the mix on the pixel unchanged.
  brush->EmitRays();
  EXPECT_EQ(texture->GetPixel32(8, 8), ColorBlend::Blend({200, 0, 0, 255}, mixed, 99));
}

// The stamp as defined pixel by pixel, on float colours.
void DefinedStamp(Texture2D& target, Vector2 uv, int r, const AnimationCurve& curve, Color stroke) {
  const int width = target.Width(), height = target.Height();
  // The floor matters left of the texture: 0.02 * 64 - 7 = -5.72 must become -6, while the cast
  // alone would give -5 and shift the spot by a pixel.
  const auto x0 = static_cast<int>(std::floor(uv.x * static_cast<float>(width) - static_cast<float>(r)));
  const auto y0 = static_cast<int>(std::floor(uv.y * static_cast<float>(height) - static_cast<float>(r)));
  for (int i = 0; i < 2 * r; ++i)
    for (int j = 0; j < 2 * r; ++j) {
      // Distances are measured between whole pixels from the stamp's centre, so the fraction of
      // the hit position does not change the spot's shape.
      const float d = Vector2{static_cast<float>(i - r), static_cast<float>(j - r)}.Magnitude();
      if (!(d < static_cast<float>(r))) continue;
      // The upper bound is the width itself, so a column one past the last can come out. With
      // width 64, column 67 becomes 64, which the wrap mode then turns into column 0 or 63.
      const int px = std::clamp(x0 + i, 0, width);
      const int py = std::clamp(y0 + j, 0, height);
      const float w = curve.Evaluate(d / static_cast<float>(r));
      // Reads the target again at every step. Clamping can bring several offsets onto one edge
      // pixel, which is then blended once for each, and with 8-bit storage the order of these
      // blends can show in the bytes.
      target.SetPixel(px, py, target.GetPixel(px, py) * (1 - w) + stroke * w);
    }
}

// Every channel different from its neighbours', alpha included.
Texture2D* Patterned(int size, TextureFormat format, TextureWrapMode wrap) {
  auto* texture = New<Texture2D>(size, size, format);
  texture->SetWrapMode(wrap);
  // The casts keep the low eight bits, so the pattern wraps around: at x = 10, y = 0 red is 370 -
  // 256 = 114. Equal arguments give equal textures, which the comparison below relies on.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      texture->SetPixel32(x, y,
                          {static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(x * 5 + y * 23),
                           static_cast<std::uint8_t>((x ^ y) * 13), static_cast<std::uint8_t>(128 + x * y % 128)});
  texture->Apply();
  return texture;
}

TEST_F(RayPointTest, StampsGiveTheTexturesOfThePerPixelDefinitionByteForByte) {
  struct Case {
    std::string name;
    int size;
    TextureFormat format;
    TextureWrapMode wrap;
    int radius;
    Vector2 uv;
    AnimationCurve curve;
  };
  const AnimationCurve fading = AnimationCurve::Linear(0, 1, 1, 0);
  const AnimationCurve soft = AnimationCurve::EaseInOut(0, 0.9f, 1, 0.05f);
  // Weights beyond 0..1 push the channels out of range before they are clamped.
  const AnimationCurve overshooting({{0, 1.6f, 0, -4}, {0.5f, 0.7f, -2, -2}, {1, -0.4f, 0, 0}});
  // The cases vary one risk at a time: texture format, wrap mode, spots over an edge or corner,
  // curves leaving 0..1, and radii larger than the texture, where most offsets are clamped onto
  // the border.
  const std::vector<Case> cases = {
      {"inside", 64, TextureFormat::RGBA32, TextureWrapMode::Repeat, 9, {0.47f, 0.53f}, fading},
      {"large, soft", 128, TextureFormat::RGBA32, TextureWrapMode::Repeat, 32, {0.5f, 0.45f}, soft},
      {"overshooting curve", 64, TextureFormat::RGBA32, TextureWrapMode::Clamp, 12, {0.4f, 0.6f}, overshooting},
      {"RGB24", 64, TextureFormat::RGB24, TextureWrapMode::Repeat, 10, {0.55f, 0.5f}, soft},
      {"ARGB32", 64, TextureFormat::ARGB32, TextureWrapMode::Repeat, 10, {0.55f, 0.5f}, overshooting},
      {"lower left corner, clamped", 64, TextureFormat::RGBA32, TextureWrapMode::Clamp, 7, {0.02f, 0.03f}, fading},
      {"upper right, one past the edge, repeating",
       64,
       TextureFormat::RGBA32,
       TextureWrapMode::Repeat,
       6,
       {0.98f, 0.99f},
       soft},
      {"upper right, one past the edge, clamped",
       64,
       TextureFormat::RGB24,
       TextureWrapMode::Clamp,
       6,
       {0.98f, 0.99f},
       fading},
      {"larger than the texture", 16, TextureFormat::RGBA32, TextureWrapMode::Repeat, 20, {0.5f, 0.5f}, soft},
      {"too large to keep its weights", 16, TextureFormat::RGBA32, TextureWrapMode::Clamp, 300, {0.3f, 0.6f}, fading},
  };
  // A coloured plate: every stamp blends at a proportion of its own.
  PlateControl::oldColor({30, 160, 90, 255});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two textures with the same bytes, one for the brush and one for the definition, so any later
    // difference comes from the stamping.
    Texture2D* stamped = Patterned(c.size, c.format, c.wrap);
    Texture2D* defined = Patterned(c.size, c.format, c.wrap);
    brush->texture = stamped;
    brush->radius = c.radius;
    brush->textureRCurve = c.curve;
    // Starts each case at the same share, so its three stamps blend at 99, 98 and 97.
    brush->proportion = 100;
    PointAt(c.uv.x, c.uv.y);
    RaycastHit hit;
    // Casts the brush's own ray to get the uv it will see. Using c.uv instead could floor to
    // another pixel after the rounding in the position and the hit.
    ASSERT_TRUE(Physics::Raycast(Ray(brush->GetTransform()->Position(), brush->GetTransform()->Forward()), hit));
    for (int stamp = 0; stamp < 3; ++stamp) {
      // The brush goes first because StrokeColor() below needs the proportion that this stamp has
      // already lowered.
      brush->EmitRays();
      DefinedStamp(*defined, hit.textureCoord, c.radius, c.curve,
                   ToColor(PlateControl::StrokeColor(brush->color32, brush->proportion)));
    }
    const auto a = stamped->RawData(), b = defined->RawData();
    const auto differs = std::mismatch(a.begin(), a.end(), b.begin());
    EXPECT_TRUE(differs.first == a.end()) << "first difference at byte " << differs.first - a.begin();
    // Without this, two stamps that both did nothing would pass as equal.
    EXPECT_NE(stamped->GetPixels32(), Patterned(c.size, c.format, c.wrap)->GetPixels32()) << "it painted";
  }
}

}  // namespace
