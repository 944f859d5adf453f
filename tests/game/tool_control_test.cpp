// The lipstick tool driven by real pointer events: what a drag commits, the
// decal colour during and after a drag, and the wear of the head.
#include "game/tool_control.h"
#include "game/color_blend.h"
#include "game/plate_control.h"
#include "support/engine_fixture.h"

#include "platform/paint/paint.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

using namespace platform;

namespace {

const Color32 kToolColour{200, 40, 60, 255};

class ToolControlTest : public testing_support::EngineTest {
 protected:
  ToolControl* tool = nullptr;
  Camera* camera = nullptr;

  ToolControlTest() {
    Engine();
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->GetTransform()->SetPosition({0, 5, 0});
    cam->GetTransform()->SetEulerAngles({90, 0, 0});  // looking down
    camera = cam->AddComponent<Camera>();

    SceneObject* plate = SceneObject::Create("plate");
    plate->AddComponent<MeshFilter>()->mesh = Mesh::Plane(2, 2, 4);
    plate->AddComponent<MeshCollider>();

    SceneObject* root = SceneObject::Create("tool");
    root->GetTransform()->SetPosition({2.5f, 1, 0});  // at rest beside the plate
    root->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    root->AddComponent<PaintDecal>();
    auto* hit = root->AddComponent<HitBetween>();
    SceneObject* pointA = SceneObject::Create("pointA");
    pointA->GetTransform()->SetParent(root->GetTransform(), false);
    pointA->GetTransform()->SetLocalEulerAngles({90, 0, 0});  // paints straight down
    pointA->SetLayer(2);
    hit->pointA = pointA->GetTransform();
    hit->SetEnabled(false);
    SceneObject* model = SceneObject::Create("model");
    model->GetTransform()->SetParent(root->GetTransform(), false);
    SceneObject* head = SceneObject::Create("head");
    head->GetTransform()->SetParent(model->GetTransform(), false);
    head->GetTransform()->SetLocalPosition({0, 0.05f, 0});
    head->AddComponent<MeshRenderer>()->SetMaterial(Material::Create());

    tool = root->AddComponent<ToolControl>();
    tool->lipstickColor32 = kToolColour;
    tool->model = model->GetTransform();
    tool->head = head->GetTransform();
    tool->headMoveValue = {0, 0.02f, 0};
    tool->movePos = {0, 0.1f, 0};
    Frames(1);
  }

  Vector2 ScreenOf(Vector3 world) {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  void Queue(const InputEvent& e) {
    Engine();  // the input state belongs to the engine
    Input::Queue(e);
  }
  // Presses on the tool and drags it to the world point `to` (at the tool's depth).
  void BeginDragTo(Vector3 to) {
    const Vector2 start = ScreenOf(tool->GetTransform()->Position());
    Queue(InputEvent::PointerDown(start));
    Frames(1);
    Queue(InputEvent::PointerMove(start + Vector2{kDragThreshold * 2, 0}));
    Frames(1);
    Queue(InputEvent::PointerMove(ScreenOf(to)));
    Frames(1);
  }
  void EndDrag() {
    Queue(InputEvent::PointerUp(ScreenOf(tool->GetTransform()->Position())));
    Frames(1);
  }
  // Holds still until the tool has made `ticks` touching paint ticks.
  void HoldForTicks(int ticks) {
    for (int i = 0; i < 600 && tool->proportion > 100.0f - static_cast<float>(ticks); ++i) Frames(1);
    ASSERT_FLOAT_EQ(tool->proportion, 100.0f - static_cast<float>(ticks));
  }
};

TEST_F(ToolControlTest, DraggingFollowsThePointerAtTheStartingDepth) {
  BeginDragTo({0.3f, 1, -0.2f});
  const Vector3 at = tool->GetTransform()->Position();
  EXPECT_NEAR(at.x, 0.3f, 1e-3);
  EXPECT_NEAR(at.y, 1, 1e-3);
  EXPECT_NEAR(at.z, -0.2f, 1e-3);
  EXPECT_TRUE(tool->hitBetween->Enabled());
  EXPECT_TRUE(tool->IsInvoking("SetColor"));
}

TEST_F(ToolControlTest, OnAColouredPlate25TicksCommitNothingAnd26CommitTheBlend) {
  const Color32 plate{20, 40, 160, 255};
  for (int ticks : {25, 26}) {
    PlateControl::ResetColors({0, 0, 0, 255});
    PlateControl::oldColor(plate);
    BeginDragTo({0, 1, 0});
    HoldForTicks(ticks);
    EndDrag();
    const Color32 expected = ticks == 25 ? plate : ColorBlend::Blend(kToolColour, plate, 74);
    EXPECT_EQ(PlateControl::oldColor(), expected) << ticks << " ticks";
    EXPECT_FALSE(tool->IsInvoking());
    Frames(150);  // home again
  }
}

TEST_F(ToolControlTest, OnAnEmptyPlateADragThatTouchesNothingStillCommitsTheToolColour) {
  PlateControl::ResetColors({0, 0, 0, 255});
  BeginDragTo({2.5f, 1, 1.5f});  // beside the plate: the paint ray misses
  Frames(20);
  EXPECT_FLOAT_EQ(tool->proportion, 100);
  EndDrag();
  EXPECT_EQ(PlateControl::oldColor(), kToolColour);
}

TEST_F(ToolControlTest, TheDecalPaintsTheMovingBlendAndReturnsToTheToolColour) {
  const Color32 plate{20, 40, 160, 255};
  PlateControl::ResetColors({0, 0, 0, 255});
  PlateControl::oldColor(plate);
  BeginDragTo({0, 1, 0});
  HoldForTicks(1);
  EXPECT_EQ(ToColor32(tool->Point->color), ColorBlend::Blend(kToolColour, plate, 99));
  HoldForTicks(50);
  EXPECT_EQ(ToColor32(tool->Point->color), ColorBlend::Blend(kToolColour, plate, 50));
  Frames(30);
  EXPECT_FLOAT_EQ(tool->proportion, 50) << "never below 50";
  EndDrag();
  EXPECT_EQ(ToColor32(tool->Point->color), kToolColour);
}

TEST_F(ToolControlTest, TheHeadWearsDownUntilItsHeightIsGoneAndGrowsBackAfterTheReturn) {
  PlateControl::ResetColors({0, 0, 0, 255});
  BeginDragTo({0, 1, 0});
  HoldForTicks(6);
  // 0.05 -> 0.03 -> 0.01 -> -0.01, then no further move.
  EXPECT_NEAR(tool->head->LocalPosition().y, -0.01f, 1e-4);
  EXPECT_NEAR(tool->model->LocalPosition().y, 0.1f + 0.06f, 1e-4);
  EndDrag();
  Frames(130);
  EXPECT_NEAR(tool->head->LocalPosition().y, 0.05f, 1e-4);
  EXPECT_NEAR(tool->model->LocalPosition().y, 0, 1e-4);
  EXPECT_NEAR(tool->GetTransform()->Position().x, 2.5f, 1e-4);
}

TEST_F(ToolControlTest, TheHeadTakesTheToolColour) {
  Material* head = tool->head->GetComponent<MeshRenderer>()->GetMaterial();
  EXPECT_EQ(ToColor32(head->GetColor()), kToolColour);
}

}  // namespace
