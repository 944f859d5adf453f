// The palette brush: stamps where its ray hits a plate, the proportion floor,
// the edges, and the commit.
#include "game/ray_point.h"
#include "game/color_blend.h"
#include "game/plate_control.h"
#include "support/engine_fixture.h"

#include "platform/paint/paint.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <cmath>

using namespace platform;

namespace {

class RayPointTest : public testing_support::EngineTest {
 protected:
  RayPoint* brush = nullptr;
  Texture2D* texture = nullptr;
  SceneObject* plate = nullptr;

  RayPointTest() {
    Engine();
    // A 2 x 2 plate on the XZ plane facing up; uv (0,0) at (-1, -1).
    plate = SceneObject::Create("plate");
    plate->AddComponent<MeshFilter>()->mesh = Mesh::Plane(2, 2, 4);
    plate->AddComponent<MeshCollider>();
    texture = New<Texture2D>(16, 16, TextureFormat::RGBA32);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    Fill(Color32{255, 255, 255, 255});

    SceneObject* holder = SceneObject::Create("brush");
    holder->GetTransform()->SetEulerAngles({90, 0, 0});  // forward points down
    brush = holder->AddComponent<RayPoint>();
    brush->texture = texture;
    brush->textureRCurve = AnimationCurve::Linear(0, 1, 1, 1);  // full weight everywhere
    brush->color32 = {200, 0, 0, 255};
    PlateControl::ResetColors({0, 0, 0, 255});
  }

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
  brush->EmitRays();
  EXPECT_EQ(texture->GetPixel32(8, 8), (Color32{200, 0, 0, 255})) << "the empty plate paints the brush colour";
  EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{255, 255, 255, 255}));
  // Offsets (a, b) in -3..2 with a² + b² < 9: 25 of the 6 x 6 block.
  EXPECT_EQ(Painted(), 25);
  EXPECT_FLOAT_EQ(brush->proportion, 99);
  ASSERT_TRUE(texture->PendingUpload().has_value());
}

TEST_F(RayPointTest, RadiusZeroPaintsNothingButCountsAndUploadsAndRadiusOnePaintsOnePixel) {
  PointAt(8.5f / 16, 8.5f / 16);
  brush->radius = 0;
  texture->Apply();
  texture->ClearPendingUpload();
  brush->EmitRays();
  EXPECT_EQ(Painted(), 0);
  EXPECT_FLOAT_EQ(brush->proportion, 99);
  brush->radius = 1;
  brush->textureRCurve = AnimationCurve::Linear(0, 0.5f, 1, 0);
  brush->EmitRays();
  EXPECT_EQ(Painted(), 1);
  // x0 = floor(8.5 - 1) = 7: the pixel (7 + 1, 7 + 1) at weight 0.5 over white.
  const Color c = texture->GetPixel(8, 8);
  EXPECT_NEAR(c.r, (1 + 200 / 255.0f) / 2, 1 / 255.0f);  // stored in 8 bits
  EXPECT_NEAR(c.g, 0.5f, 1 / 255.0f);
}

TEST_F(RayPointTest, AMissPaintsNothingAndKeepsTheProportion) {
  brush->GetTransform()->SetPosition({5, 1, 5});
  brush->radius = 3;
  brush->EmitRays();
  EXPECT_EQ(Painted(), 0);
  EXPECT_FLOAT_EQ(brush->proportion, 100);
}

TEST_F(RayPointTest, StampsNearTheCornerClampOntoTheEdgeColumnAndRow) {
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
  PointAt(0.02f, 0.5f);
  brush->EmitRays();
  EXPECT_GT(paintedInColumn(0), 0);
  EXPECT_EQ(paintedInColumn(15), 0);
  Fill({255, 255, 255, 255});
  PointAt(0.98f, 0.5f);  // x0 = floor(15.68 - 3) = 12: columns 12..15, then 16 (wraps to 0) twice
  brush->EmitRays();
  EXPECT_GT(paintedInColumn(15), 0);
  EXPECT_GT(paintedInColumn(0), 0);
  EXPECT_EQ(paintedInColumn(1), 0);
}

TEST_F(RayPointTest, EachPixelBlendsAllFourChannelsByTheCurveAtItsDistanceOverTheRadius) {
  // The curve is its own argument, so the weight is d / r: the centre keeps
  // its colour, the rim takes most of the stroke's.
  brush->textureRCurve = AnimationCurve::Linear(0, 0, 1, 1);
  brush->radius = 4;
  const Color32 under{40, 80, 120, 100};
  Fill(under);
  PointAt(8.5f / 16, 8.5f / 16);  // x0 = y0 = floor(8.5 - 4) = 4: the centre is pixel (8, 8)
  brush->EmitRays();
  const Color stroke = ToColor(Color32{200, 0, 0, 255});
  struct Case {
    int dx, dy;
  };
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
  EXPECT_EQ(texture->GetPixel32(8 - 4, 8), under) << "d = r takes no paint";
}

TEST_F(RayPointTest, ThePlatesPaintStopsAtItsEdgesInsteadOfWrappingToTheOppositeOne) {
  // The plate's painted texture is a private copy that the plate clamps.
  auto* original = New<Texture2D>(16, 16, TextureFormat::RGBA32);
  original->SetPixels32(std::vector<Color32>(16 * 16, Color32{255, 255, 255, 255}));
  auto* surface = plate->AddComponent<Paintable>();
  surface->texture = original;
  plate->AddComponent<PlateControl>();
  Frames(1);
  brush->texture = surface->PaintTexture();
  EXPECT_EQ(brush->texture->WrapMode(), TextureWrapMode::Clamp);
  brush->radius = 3;
  PointAt(0.98f, 0.5f);
  brush->EmitRays();
  EXPECT_NE(brush->texture->GetPixel32(15, 8), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(brush->texture->GetPixel32(0, 8), (Color32{255, 255, 255, 255}));
}

TEST_F(RayPointTest, TheProportionStopsAt50AndTheCommitBlendsAtIt) {
  PointAt(0.5f, 0.5f);
  brush->radius = 1;
  PlateControl::oldColor({0, 0, 200, 255});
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
  brush->SetOldColor();
  const Color32 mixed = PlateControl::oldColor();
  brush->EmitRays();
  EXPECT_EQ(texture->GetPixel32(8, 8), ColorBlend::Blend({200, 0, 0, 255}, mixed, 99));
}

}  // namespace
