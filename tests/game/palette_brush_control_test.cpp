// The palette brush's pot handled through real pointer events: it follows
// the pointer in its drag pose, its brush stamps on the tools' rhythm along
// the way, the release commits once and sends it home, and a press without
// a drag commits with no stamp.
#include "game/palette_brush_control.h"
#include "game/color_blend.h"
#include "game/plate_control.h"
#include "game/ray_point.h"
#include "game/tool_aim.h"
#include "support/engine_fixture.h"
#include "support/plate_scene.h"

#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"
#include "platform/scene/time.h"

using namespace platform;

namespace {

const Color32 kBrushColour{200, 0, 0, 255};

class PaletteBrushControlTest : public testing_support::EngineTest {
 protected:
  PaletteBrushControl* pot = nullptr;
  RayPoint* brush = nullptr;
  Camera* camera = nullptr;
  Texture2D* texture = nullptr;

  PaletteBrushControlTest() {
    Engine();
    camera = testing_support::MakeCameraLookingDown();
    testing_support::MakePlate();
    texture = New<Texture2D>(32, 32, TextureFormat::RGBA32);
    // All white, the colour Painted() treats as untouched.
    texture->SetPixels32(std::vector<Color32>(32 * 32, Color32{255, 255, 255, 255}));

    SceneObject* root = SceneObject::Create("pot");
    root->GetTransform()->SetPosition({2.5f, 1, 0});  // at rest beside the plate
    root->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    SceneObject* tip = SceneObject::Create("tip");
    tip->GetTransform()->SetParent(root->GetTransform(), false);
    tip->GetTransform()->SetLocalEulerAngles({90, 0, 0});  // stamps straight down
    brush = tip->AddComponent<RayPoint>();
    brush->texture = texture;
    brush->radius = 2;
    brush->textureRCurve = AnimationCurve::Linear(0, 1, 1, 1);
    brush->color32 = kBrushColour;
    pot = root->AddComponent<PaletteBrushControl>();
    pot->brush = brush;
    // Differs from the zero rotation at rest, so the tests can tell the drag pose from home.
    pot->dragEul = {0, 30, 0};
    PlateControl::ResetColors({0, 0, 0, 255});
    Frames(1);
  }

  Vector2 ScreenOf(Vector3 world) {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Aims at the pot itself and keeps the point in pointer_, so that Release() lifts wherever the
  // last Press() or MoveTo() left the pointer. Each helper queues one event and runs a frame to
  // have it handled.
  void Press() {
    pointer_ = ScreenOf(pot->GetTransform()->Position());
    Input::Queue(InputEvent::PointerDown(pointer_));
    Frames(1);
  }
  void MoveTo(Vector3 world) {
    pointer_ = ScreenOf(world);
    Input::Queue(InputEvent::PointerMove(pointer_));
    Frames(1);
  }
  void Release() {
    Input::Queue(InputEvent::PointerUp(pointer_));
    Frames(1);
  }
  // A texel stamped twice counts once, so this measures the painted area and not the number of
  // stamps.
  int Painted() const {
    int n = 0;
    for (const Color32& c : texture->GetPixels32()) n += c == Color32{255, 255, 255, 255} ? 0 : 1;
    return n;
  }

  Vector2 pointer_;
};

TEST_F(PaletteBrushControlTest, DraggedThePotFollowsThePointerAndStampsAlongItsWayThenCommitsAndGoesHome) {
  const Color32 plate{20, 40, 160, 255};
  PlateControl::oldColor(plate);
  Press();
  MoveTo({-0.5f, 1, 0});
  ASSERT_TRUE(pot->Held());
  EXPECT_LT(Vector3::Distance(pot->GetTransform()->EulerAngles(), pot->dragEul), 1e-3f) << "the drag pose";
  // Read after the first drag frame, so the stamp times below count from the start of the drag and
  // not from the press.
  const double began = Time::Elapsed();
  EXPECT_FLOAT_EQ(brush->proportion, 100) << "no stamp before 0.1 s";
  // Sweep across the plate for a second: stamps at 0.1 s, then every 0.05 s.
  int frames = 0;
  // Held with its brush a little above the pointer, at the brush's depth.
  const float lift = ToolAim::kTipAbovePointer * static_cast<float>(Screen::Width());
  // Stops between the stamp due at 1.0 s and the next at 1.05 s, so a small timing difference does
  // not change the count.
  while (Time::Elapsed() - began < 1.02) {
    MoveTo({-0.5f + static_cast<float>(frames++) / 60.0f, 1, 0});
    const Vector3 held = camera->ScreenToWorldPoint({pointer_.x, pointer_.y + lift, 4});
    EXPECT_LT(Vector3::Distance(brush->GetTransform()->Position(), held), 1e-3f);
  }
  // 0.1 + 18 x 0.05 = 1.0, which makes 19 stamps, and each takes 1 off the proportion: 100 - 19 =
  // 81.
  EXPECT_FLOAT_EQ(brush->proportion, 100 - 19) << "19 stamps due from 0.1 s to 1.0 s";
  const int strip = Painted();
  // The stamps land under the pointer, from u 0.19 to about 0.8 on row 16: painted at both ends.
  EXPECT_NE(texture->GetPixel32(9, 16), (Color32{255, 255, 255, 255}));
  // Texel centres 9.5/32 = 0.30 and 23.5/32 = 0.73 both lie inside the swept span; paint at both
  // shows that the stamps moved with the pot.
  EXPECT_NE(texture->GetPixel32(23, 16), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(PlateControl::oldColor(), plate) << "stamps only read the mix";

  // Read before the release, which puts the proportion back to 100.
  const float share = brush->proportion;
  Release();
  EXPECT_EQ(PlateControl::oldColor(), ColorBlend::Blend(kBrushColour, plate, share));
  EXPECT_FLOAT_EQ(brush->proportion, 100);
  EXPECT_FALSE(brush->IsInvoking()) << "the stamps stop";
  // Sixty frames give the pot time to get home, and any stamp still running time to show in the
  // painted count.
  Frames(60);
  EXPECT_EQ(Painted(), strip);
  EXPECT_LT(Vector3::Distance(pot->GetTransform()->Position(), {2.5f, 1, 0}), 1e-4f) << "home";
  EXPECT_LT(Vector3::Distance(pot->GetTransform()->EulerAngles(), Vector3::Zero()), 1e-3f);
}

TEST_F(PaletteBrushControlTest, APressWithoutADragCommitsWithNoStampAndOnlyOnce) {
  const Color32 plate{20, 40, 160, 255};
  PlateControl::oldColor(plate);
  Press();
  Release();
  // No stamp fell, so the proportion is still 100 and the commit blends at that.
  const Color32 once = ColorBlend::Blend(kBrushColour, plate, 100);
  EXPECT_EQ(PlateControl::oldColor(), once);
  EXPECT_EQ(Painted(), 0);
  Frames(10);
  EXPECT_EQ(PlateControl::oldColor(), once);
}

TEST_F(PaletteBrushControlTest, LetGoByTheLevelItCommitsAndTheLaterReleaseDoesNothingMore) {
  const Color32 plate{20, 40, 160, 255};
  PlateControl::oldColor(plate);
  Press();
  MoveTo({0, 1, 0});
  Frames(20);
  // Holding still stamps too: after 20 frames without a pointer move the proportion must be under
  // 100. It is saved before the commit resets it.
  const float share = brush->proportion;
  ASSERT_LT(share, 100);
  // No PointerUp has been queued yet, so the commit comes from this call while the pointer is
  // still down.
  HeldTool::ReleaseAll();
  const Color32 committed = ColorBlend::Blend(kBrushColour, plate, share);
  EXPECT_EQ(PlateControl::oldColor(), committed);
  EXPECT_FALSE(pot->Held());
  // The pointer moves on to a place away from home, so a pot that still followed it would fail the
  // last check.
  MoveTo({0.5f, 1, 0.5f});
  Release();
  EXPECT_EQ(PlateControl::oldColor(), committed);
  Frames(60);
  EXPECT_LT(Vector3::Distance(pot->GetTransform()->Position(), {2.5f, 1, 0}), 1e-4f) << "home, not at the pointer";
}

}  // namespace
