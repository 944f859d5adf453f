// What the overlay hides: quads wholly under a later opaque quad are left
// out, opaque quads are told apart from blended ones, and the cameras draw
// only the band that full-width opaque quads at the top and bottom leave.
#include "support/engine_fixture.h"

#include "platform/base/object_registry.h"
#include "platform/render/overlay_plan.h"
#include "platform/render/texture.h"

#include <vector>

using namespace platform;

namespace {

constexpr int kWidth = 100;
// Rows count up from the bottom: a quad at y 170 with height 30 ends at 200 and so touches the top
// edge, while one at y 0 touches the bottom.
constexpr int kHeight = 200;

// An empty clip stands for no clipping at all: the cases that pass none still hide what lies under
// them.
ScreenQuad Quad(Rect rect, Color color = Color::White(), const Texture2D* texture = nullptr, Rect clip = {}) {
  return {rect, color, texture, Rect{0, 0, 1, 1}, clip};
}

class OverlayPlanTest : public testing_support::EngineTest {
 protected:
  OverlayPlanTest() { Engine(); }

  // A 2 x 2 texture, opaque unless one pixel is given this alpha.
  Texture2D* MakeTexture(TextureFormat format, std::uint8_t alpha = 255) {
    auto* texture = New<Texture2D>(2, 2, format);
    texture->SetPixels32(std::vector<Color32>(4, Color32{10, 20, 30, 255}));
    // Only this pixel can differ, so alpha 254 shows that one pixel a single step short of opaque
    // makes the whole texture count as blended.
    texture->SetPixel32(1, 0, {10, 20, 30, alpha});
    texture->Apply();
    return texture;
  }
};

TEST_F(OverlayPlanTest, AQuadWhollyUnderALaterOpaqueQuadIsLeftOutAndNothingElse) {
  const Texture2D* opaque = MakeTexture(TextureFormat::RGBA32);
  // RGB24 stores no alpha, so the 0 given here is dropped and the texture must still count as
  // opaque.
  const Texture2D* rgb = MakeTexture(TextureFormat::RGB24, 0);
  const Texture2D* holed = MakeTexture(TextureFormat::RGBA32, 254);
  struct Case {
    const char* what;
    ScreenQuad over;
    bool opaque;
    bool hidesTheQuadUnder;
  };
  // Covers 20 to 50 both ways. A quad from 10 with a side of 39 ends at 49 and misses one pixel;
  // the clip of height 25 from 10 ends at 35, while the clip of 40 from 15 ends at 55 and still
  // covers it.
  const Rect under{20, 20, 30, 30};
  const Case cases[] = {
      {"a plain opaque quad", Quad({10, 10, 50, 50}), true, true},
      {"edge to edge", Quad(under), true, true},
      {"an opaque texture", Quad({10, 10, 50, 50}, Color::White(), opaque), true, true},
      {"an RGB texture", Quad({10, 10, 50, 50}, Color::White(), rgb), true, true},
      {"a texture with one pixel not opaque", Quad({10, 10, 50, 50}, Color::White(), holed), false, false},
      {"a colour not quite opaque", Quad({10, 10, 50, 50}, {1, 1, 1, 0.99f}), false, false},
      {"one pixel short on the right", Quad({10, 10, 39, 50}), true, false},
      {"one pixel short at the top", Quad({10, 10, 50, 39}), true, false},
      {"clipped short of it", Quad({10, 10, 50, 50}, Color::White(), nullptr, {10, 10, 50, 25}), true, false},
      {"clipped around it", Quad({10, 10, 50, 50}, Color::White(), nullptr, {15, 15, 40, 40}), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OverlayPlan plan = PlanOverlay({Quad(under, Color::Red()), c.over}, kWidth, kHeight);
    EXPECT_EQ(plan.quads.size(), c.hidesTheQuadUnder ? 1u : 2u);
    // The later quad stays last whether or not the one under it was dropped, so back() is the
    // case's own quad.
    EXPECT_EQ(plan.quads.back().opaque, c.opaque);
  }
  // Order decides: an opaque quad drawn before another hides nothing of it.
  const OverlayPlan plan = PlanOverlay({Quad({10, 10, 50, 50}), Quad(under, {1, 0, 0, 0.5f})}, kWidth, kHeight);
  ASSERT_EQ(plan.quads.size(), 2u);
  EXPECT_TRUE(plan.quads[0].opaque);
  EXPECT_FALSE(plan.quads[1].opaque);
}

TEST_F(OverlayPlanTest, TheScenesBandIsWhatFullWidthOpaqueQuadsAtTheEdgesLeave) {
  const float w = kWidth;
  struct Case {
    const char* what;
    std::vector<ScreenQuad> quads;
    RectInt band;
  };
  const Case cases[] = {
      {"no overlay", {}, {0, 0, kWidth, kHeight}},
      {"a header and a banner", {Quad({0, 170, w, 30}), Quad({0, 0, w, 20})}, {0, 20, kWidth, 150}},
      {"bands that meet grow from the edge",
       {Quad({0, 150, w, 30}), Quad({0, 180, w, 20}), Quad({0, 10, w, 15}), Quad({0, 0, w, 10})},
       {0, 25, kWidth, 125}},
      {"a band off the edge hides nothing", {Quad({0, 150, w, 30})}, {0, 0, kWidth, kHeight}},
      {"a band short of the width hides nothing", {Quad({1, 170, w - 1, 30})}, {0, 0, kWidth, kHeight}},
      {"a blended band hides nothing", {Quad({0, 170, w, 30}, {1, 1, 1, 0.5f})}, {0, 0, kWidth, kHeight}},
      {"rows partly shown are drawn", {Quad({0, 170.5f, w, 29.5f}), Quad({0, 0, w, 19.5f})}, {0, 19, kWidth, 152}},
      {"a full-screen backdrop hides all", {Quad({0, 0, w, kHeight}), Quad({10, 10, 5, 5})}, {0, 0, kWidth, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Bands are joined inwards from each edge, whatever the order of the list: 180 to 200 and then
    // 150 to 180 at the top, 0 to 10 and then 10 to 25 at the bottom, leaving 125 rows from row
    // 25. Edges at 170.5 and 19.5 leave rows 170 and 19 half in view, so the band rounds outwards
    // to rows 19 to 170, which is 152 rows.
    EXPECT_EQ(PlanOverlay(c.quads, kWidth, kHeight).sceneRegion, c.band);
  }
}

}  // namespace
