// Painting the lips in bands and colouring the applicator brush.
#include "game/smear_event.h"
#include "game/plate_control.h"
#include "support/engine_fixture.h"

#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

using namespace platform;

namespace {

// Gives a SmearEvent a skin-coloured starting picture and checks the bands it paints and the brush
// material it makes. The first frame creates the working texture "lips", which the paint calls
// then change and At() reads. Paint and brush take their colour from PlateControl's static
// oldColor at the time of the call, so the fixture sets it last.
class SmearEventTest : public testing_support::EngineTest {
 protected:
  SmearEvent* smear = nullptr;
  Material* brushMaterial = nullptr;
  const Color32 skin{230, 180, 160, 255};
  const Color32 mixed{180, 20, 60, 255};

  SmearEventTest() {
    Engine();
    auto* start = New<Texture2D>(64, 64, TextureFormat::RGBA32);
    start->SetPixels32(std::vector<Color32>(64 * 64, skin));
    SceneObject* brush = SceneObject::Create("brush");
    brushMaterial = Material::Create(ShaderKind::Lit, Color::White());
    brush->AddComponent<MeshRenderer>()->SetMaterial(brushMaterial);
    smear = SceneObject::Create("girl")->AddComponent<SmearEvent>();
    smear->brush = brush;
    smear->lipsMaterial = Material::Create();
    smear->OlTexture2D = start;
    Frames(1);
    PlateControl::oldColor(mixed);
  }
  Color32 At(int x, int y) { return smear->lips->GetPixel32(x, y); }
};

TEST_F(SmearEventTest, StartCopiesTheStartingPictureIntoAMipmappedWorkingTexture) {
  ASSERT_TRUE(smear->lips.Alive());
  EXPECT_EQ(smear->lipsMaterial->MainTexture(), smear->lips.Get());
  EXPECT_TRUE(smear->lips->HasMipmaps());
  EXPECT_EQ(At(10, 10), skin);
  // The working texture is an object of its own, so painting leaves the starting picture as it
  // was.
  EXPECT_NE(smear->lips.Get(), smear->OlTexture2D.Get());
}

TEST_F(SmearEventTest, UpPaintsTenColumnsEndingAtTheValueInTheUpperHalf) {
  // Ten columns ending at 12 are 3 to 12, and the upper half is rows 32 to 63. The samples sit on
  // both sides of each border to catch a band that is off by one.
  smear->SmearTextureUp(12);
  for (int y : {31, 32, 63})
    for (int x : {2, 3, 12, 13}) {
      const bool painted = y >= 32 && x >= 3 && x <= 12;
      EXPECT_EQ(At(x, y), painted ? mixed : skin) << x << "," << y;
    }
}

TEST_F(SmearEventTest, DownPaintsTenColumnsFromTheValueInTheLowerHalfAndSkipsPastTheEdge) {
  // Ten columns from 60 would reach 69, but the texture ends at 63, so only four are painted.
  // Column 64 would be column 0 if it wrapped.
  smear->SmearTextureDown(60);
  for (int y : {0, 31, 32})
    for (int x : {59, 60, 63}) {
      const bool painted = y < 32 && x >= 60;
      EXPECT_EQ(At(x, y), painted ? mixed : skin) << x << "," << y;
    }
  EXPECT_EQ(At(0, 0), skin) << "columns 64 to 69 are skipped, not wrapped";
}

TEST_F(SmearEventTest, TheBrushGetsANewMaterialOfTheMixedColour) {
  smear->SetBrush();
  // Fetched again from the renderer, because SetBrush() replaces the material instead of
  // recolouring it.
  Material* now = smear->brush->GetComponent<MeshRenderer>()->GetMaterial();
  EXPECT_NE(now, brushMaterial);
  EXPECT_EQ(ToColor32(now->GetColor()), mixed);
  EXPECT_EQ(brushMaterial->GetColor(), Color::White()) << "the old material is untouched";
}

}  // namespace
