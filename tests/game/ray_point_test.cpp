// The palette brush: stamps where its ray hits a plate, the proportion floor,
// the edges, and the commit.
#include "game/ray_point.h"
#include "game/color_blend.h"
#include "game/plate_control.h"
#include "support/engine_fixture.h"

#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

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
  PointAt(8.5f / 16, 8.5f / 16);
  brush->radius = 0;
  texture->Apply();
  const auto revision = texture->Revision();
  brush->EmitRays();
  EXPECT_EQ(Painted(), 0);
  EXPECT_FLOAT_EQ(brush->proportion, 99);
  EXPECT_GT(texture->Revision(), revision) << "applied for upload";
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
