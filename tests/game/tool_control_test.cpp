// The lipstick tool driven by real pointer events: when its paint ticks come
// (in scaled time, at any frame rate), what a drag commits, the decal colour
// during and after a drag, the wear of the head, and the return home, also
// when the tool is caught on its way.
#include "game/tool_control.h"
#include "game/color_blend.h"
#include "game/plate_control.h"
#include "game/tool_aim.h"
#include "support/engine_fixture.h"
#include "support/plate_scene.h"

#include "platform/paint/paint.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/time.h"

#include <cmath>
#include <optional>

using namespace platform;

namespace {

const Color32 kToolColour{200, 40, 60, 255};

class ToolControlTest : public testing_support::EngineTest {
 protected:
  ToolControl* tool = nullptr;
  Camera* camera = nullptr;

  ToolControlTest() {
    Engine();
    camera = testing_support::MakeCameraLookingDown();
    testing_support::MakePlate();

    SceneObject* root = SceneObject::Create("tool");
    root->GetTransform()->SetPosition({2.5f, 1, 0});  // at rest beside the plate
    root->GetTransform()->SetEulerAngles(kRestEul);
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
    tool->dragEul = {20, 0, 0};
    Frames(1);
  }

  static constexpr Vector3 kRestEul{0, 20, 0};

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
  // Touching paint ticks due `since` seconds after the drag began: the first
  // at 0.1 s, then one every 0.05 s; -1 when a tick falls too near to tell.
  static int TicksDueAfter(double since) {
    if (since < 0.1 - 1e-4) return 0;
    const double ticks = (since - 0.1) / 0.05;
    const double nearest = std::round(ticks);
    if (std::abs(ticks - nearest) < 1e-3) return -1;
    return static_cast<int>(std::floor(ticks)) + 1;
  }
  // Holds still until the tool has made `ticks` touching paint ticks.
  void HoldForTicks(int ticks) {
    for (int i = 0; i < 600 && tool->proportion > 100.0f - static_cast<float>(ticks); ++i) Frames(1);
    ASSERT_FLOAT_EQ(tool->proportion, 100.0f - static_cast<float>(ticks));
  }
};

// The tool is held with its tip a little above the pointer, at the depth the
// tip had when the drag began, and its paint ray meets the plate under the
// pointer: paint lands where the player aims.
TEST_F(ToolControlTest, DraggingHoldsTheTipAboveThePointerAndAimsItsPaintUnderThePointer) {
  BeginDragTo({0.3f, 1, -0.2f});
  const Vector2 pointer = ScreenOf({0.3f, 1, -0.2f});
  const Vector3 tip = camera->WorldToScreenPoint(tool->hitBetween->pointA->Position());
  EXPECT_NEAR(tip.x, pointer.x, 0.01f);
  EXPECT_NEAR(tip.y, pointer.y + ToolAim::kTipAbovePointer * static_cast<float>(Screen::Width()), 0.01f);
  EXPECT_NEAR(tip.z, 4, 1e-3f) << "the tip's depth when the drag began";
  // The plate's point under the pointer, past the held tool's own box; the
  // paint ray leaves from inside that box and passes it too.
  const auto PlateHit = [](const Ray& ray) {
    for (const RaycastHit& hit : Physics::RaycastAll(ray))
      if (hit.transform->GetSceneObject()->Name() == "plate") return std::optional<Vector3>(hit.point);
    return std::optional<Vector3>();
  };
  const auto under = PlateHit(camera->ScreenPointToRay({pointer.x, pointer.y, 0}));
  const auto painted = PlateHit(tool->hitBetween->PaintRay());
  ASSERT_TRUE(under && painted);
  EXPECT_LT(Vector3::Distance(*painted, *under), 1e-3f);
  EXPECT_TRUE(tool->hitBetween->Enabled());
  EXPECT_TRUE(tool->IsInvoking("SetColor"));
}

TEST_F(ToolControlTest, PaintTicksComeAt0Point1sThenEvery0Point05sOfScaledTimeAtAnyFrameRate) {
  // At 60 and 15 frames a second, and in slow motion: 26 touching ticks, the
  // least that commits, take 1.35 s of contact whatever the frame rate.
  struct Case {
    float frame;
    float timeScale;
  };
  for (const Case c : {Case{1.0f / 60, 1}, Case{1.0f / 15, 1}, Case{1.0f / 60, 0.5f}}) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " scale " << c.timeScale);
    Time::SetTimeScale(c.timeScale);
    PlateControl::ResetColors({0, 0, 0, 255});
    PlateControl::oldColor({20, 40, 160, 255});
    tool->proportion = 60;
    const Vector2 start = ScreenOf(tool->GetTransform()->Position());
    Queue(InputEvent::PointerDown(start));
    Engine().RunFrames(1, c.frame);
    Queue(InputEvent::PointerMove(ScreenOf({0, 1, 0})));  // the drag begins over the plate
    Engine().RunFrames(1, c.frame);
    ASSERT_TRUE(tool->hitBetween->Enabled());
    EXPECT_FLOAT_EQ(tool->proportion, 100) << "a drag starts afresh at 100";
    const double began = Time::Elapsed();
    int checked = 0;
    while (Time::Elapsed() - began < 1.6) {
      Engine().RunFrames(1, c.frame);
      const int due = TicksDueAfter(Time::Elapsed() - began);
      if (due < 0) continue;
      ASSERT_FLOAT_EQ(tool->proportion, 100.0f - static_cast<float>(due)) << "at " << Time::Elapsed() - began;
      ++checked;
    }
    EXPECT_GT(checked, 10);
    EndDrag();
    EXPECT_FALSE(tool->hitBetween->Enabled()) << "no painting after the release";
    EXPECT_FALSE(tool->IsInvoking());
    EXPECT_EQ(PlateControl::oldColor(), ColorBlend::Blend(kToolColour, {20, 40, 160, 255}, tool->proportion));
    Time::SetTimeScale(1);
    Frames(150);  // home again
  }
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

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_LT(Vector3::Distance(actual, expected), 1e-4f)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(ToolControlTest, TheHeadWearsDownAndTheReturnRestoresPositionRotationModelAndHead) {
  PlateControl::ResetColors({0, 0, 0, 255});
  BeginDragTo({0, 1, 0});
  ExpectNear(tool->GetTransform()->EulerAngles(), tool->dragEul, "drag pose");
  HoldForTicks(6);
  // 0.05 -> 0.03 -> 0.01 -> -0.01, then no further move.
  EXPECT_NEAR(tool->head->LocalPosition().y, -0.01f, 1e-4);
  EXPECT_NEAR(tool->model->LocalPosition().y, 0.1f + 0.06f, 1e-4);
  EndDrag();
  Frames(61);  // the tool, its rotation and its model are home after 1 s
  ExpectNear(tool->GetTransform()->Position(), tool->oldPosition, "position");
  ExpectNear(tool->GetTransform()->EulerAngles(), kRestEul, "rotation");
  ExpectNear(tool->model->LocalPosition(), Vector3::Zero(), "model");
  EXPECT_LT(tool->head->LocalPosition().y, 0.0f) << "the head grows back only once the tool is home";
  Frames(61);
  ExpectNear(tool->head->LocalPosition(), tool->headOldPos, "head");
}

TEST_F(ToolControlTest, AToolCaughtOnItsWayHomeStopsReturningAndDragsAsUsual) {
  PlateControl::ResetColors({0, 0, 0, 255});
  BeginDragTo({0, 1, 0});
  HoldForTicks(4);
  EndDrag();
  Frames(30);  // half-way home
  const Vector3 caught = tool->GetTransform()->Position();
  ASSERT_GT(Vector3::Distance(caught, tool->oldPosition), 0.5f);
  ASSERT_LT(Vector3::Distance(caught, {0, 1, 0}), Vector3::Distance(tool->oldPosition, {0, 1, 0}));
  // Pick it up where it is and hold it still over the plate.
  const Vector2 at = ScreenOf(caught);
  Queue(InputEvent::PointerDown(at));
  Frames(1);
  Queue(InputEvent::PointerMove(at + Vector2{kDragThreshold * 2, 0}));
  Frames(1);
  const Vector3 held = tool->GetTransform()->Position();
  Frames(150);  // longer than any return would take
  ExpectNear(tool->GetTransform()->Position(), held, "held where the pointer is");
  ExpectNear(tool->GetTransform()->EulerAngles(), tool->dragEul, "in the drag pose");
  ExpectNear(tool->model->LocalPosition(), tool->movePos, "model at its drag place");
  EXPECT_TRUE(tool->hitBetween->Enabled());
  EXPECT_FLOAT_EQ(tool->proportion, 100) << "nothing under it: no tick touched";
  EXPECT_LT(tool->head->LocalPosition().y, 0.05f - 0.01f) << "the worn head does not grow back while held";
  EndDrag();
  Frames(130);
  ExpectNear(tool->GetTransform()->Position(), tool->oldPosition, "home after the second release");
  ExpectNear(tool->head->LocalPosition(), tool->headOldPos, "head");
}

TEST_F(ToolControlTest, TheHeadTakesTheToolColour) {
  Material* head = tool->head->GetComponent<MeshRenderer>()->GetMaterial();
  EXPECT_EQ(ToColor32(head->GetColor()), kToolColour);
}

}  // namespace
