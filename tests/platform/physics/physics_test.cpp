// Ray casts (texture coordinates, layers, distance, nearest hit, what is left
// out) and trigger contacts at the fixed step.
#include "support/engine_fixture.h"

#include "platform/base/object_registry.h"
#include "platform/input/pointer_events.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/scene/scene.h"
#include "platform/scene/stages.h"
#include "platform/scene/time.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Builds small scenes from boxes, spheres and meshes, then checks what ray casts, pointer lookups
// and trigger contacts report about them. The ray tests place colliders, query without running a
// frame in between, and compare the hit with values worked out by hand. The trigger tests change
// the scene and then call Frames, since contacts are delivered in fixed steps; they land in a
// ContactLog, which stamps them with its own count of FixedUpdate calls. TriggerTest derives from
// PhysicsTest, whose constructor calls Engine() before the derived one creates objects.
static_assert(Physics::kDefaultRaycastLayers == -5);

// Records trigger contacts with the fixed step they came in.
class ContactLog : public Behaviour {
  LIPSTICK_OBJECT(ContactLog, Behaviour)

 public:
  // The other collider may be gone after the callback: keep what it was.
  struct Event {
    std::string phase;
    std::uint64_t otherId;
    // Taken during the callback, so an exit caused by destruction can be told from one caused by
    // moving apart.
    bool otherAlive;
    int step;
  };
  std::vector<Event> events;
  int fixedUpdates = 0;

  void FixedUpdate() override { ++fixedUpdates; }
  void OnTriggerEnter(Collider* other) override { Record("enter", other); }
  void OnTriggerStay(Collider* other) override { Record("stay", other); }
  void OnTriggerExit(Collider* other) override { Record("exit", other); }

  // The phases with repeats folded: "enter stay exit".
  std::string Phases() const {
    std::string out;
    std::string last;
    for (const auto& e : events) {
      if (e.phase == last) continue;
      out += (out.empty() ? "" : " ") + e.phase;
      last = e.phase;
    }
    return out;
  }

 private:
  // Reads the id even when the other collider has been destroyed; the destruction test depends on
  // that id.
  void Record(const char* phase, Collider* other) {
    events.push_back({phase, other->Id(), IsAlive(other), fixedUpdates});
  }
};
LIPSTICK_REGISTER(ContactLog, "Tests.PhysicsContactLog");

class PhysicsTest : public testing_support::EngineTest {
 protected:
  PhysicsTest() { Engine(); }

  static BoxCollider* Box(const char* name, Vector3 position, Vector3 size = Vector3::One(), int layer = 0) {
    auto* object = SceneObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->SetLayer(layer);
    auto* box = object->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }

  // The collider is handed no mesh directly; its shape comes from the MeshFilter on the same
  // object.
  static MeshCollider* MeshObject(const char* name, Mesh* mesh) {
    auto* object = SceneObject::Create(name);
    object->AddComponent<MeshFilter>()->mesh = mesh;
    return object->AddComponent<MeshCollider>();
  }

  // A gtest ASSERT cannot be used in a function that returns a value, so a miss is recorded as a
  // failure and the caller goes on with a hit that was not filled in by a collider.
  static RaycastHit Down(Vector3 from) {
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Ray(from, Vector3::Down()), hit)) << "no hit from " << from;
    return hit;
  }
};

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- ray casts -----------------------------------------------------------------

TEST_F(PhysicsTest, TheTextureCoordinateOfAQuadIsInterpolatedAtTheHitPoint) {
  // The quad is centred on the origin in the z = 0 plane, so its coordinate is the position plus
  // 0.5: (0.25, -0.25) gives (0.75, 0.25).
  MeshCollider* quad = MeshObject("Quad", Mesh::Quad(1, 1));
  struct Case {
    Vector2 at;
    Vector2 uv;
  };
  for (const Case& c : {Case{{0, 0}, {0.5f, 0.5f}}, Case{{0.25f, -0.25f}, {0.75f, 0.25f}},
                        Case{{-0.4f, 0.3f}, {0.1f, 0.8f}}, Case{{0.49f, 0.49f}, {0.99f, 0.99f}}}) {
    // Declared inside the loop so that one case cannot pass on values left by the case before.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{c.at.x, c.at.y, -2}, Vector3::Forward(), hit)) << c.at;
    ExpectNear(hit.textureCoord, c.uv);
    ExpectNear(hit.point, {c.at.x, c.at.y, 0});
    ExpectNear(hit.normal, Vector3::Back());
    EXPECT_NEAR(hit.distance, 2, 1e-4f);
    EXPECT_EQ(hit.collider, quad);
    EXPECT_EQ(hit.transform, quad->GetTransform());
    EXPECT_GE(hit.triangleIndex, 0);
  }
}

TEST_F(PhysicsTest, TheTextureCoordinateOfASubdividedPlateFollowsItsTransform) {
  // The plate spans -1 to 1 in x and z, so a coordinate is (position + 1) / 2: x = 0.5 gives 0.75
  // and z = -0.5 gives 0.25.
  MeshCollider* plate = MeshObject("Plate", Mesh::Plane(2, 2, 8));
  ExpectNear(Down({0.5f, 1, -0.5f}).textureCoord, {0.75f, 0.25f});
  ExpectNear(Down({-0.9f, 1, 0.6f}).textureCoord, {0.05f, 0.8f});
  EXPECT_NEAR(Down({0.5f, 1, -0.5f}).distance, 1, 1e-4f);

  // Moved, turned a quarter about y and stretched: the same spot of the
  // plate is elsewhere in the world and gives the same coordinate.
  Transform* t = plate->GetTransform();
  t->SetPosition({10, -1, 0});
  t->SetEulerAngles({0, 90, 0});
  t->SetLocalScale({3, 1, 2});
  // The expected point comes from the transform itself, so the ray cast has to agree with
  // TransformPoint on scale, turn and position together.
  const Vector3 spot = t->TransformPoint({0.5f, 0, -0.5f});
  const RaycastHit hit = Down(spot + Vector3::Up());
  ExpectNear(hit.textureCoord, {0.75f, 0.25f});
  ExpectNear(hit.point, spot);
  // A turn about y and a stretch leave the plate level, so the normal still points straight up.
  ExpectNear(hit.normal, Vector3::Up());
}

TEST_F(PhysicsTest, AMeshIsHitOnItsFrontFaceOnly) {
  MeshObject("Plate", Mesh::Plane(2, 2, 2));
  RaycastHit hit;
  // The plate's front faces up, so a ray from below meets only the back and passes through.
  EXPECT_FALSE(Physics::Raycast(Vector3{0, -1, 0}, Vector3::Up(), hit));
  EXPECT_TRUE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::Down(), hit));
}

TEST_F(PhysicsTest, AChangedMeshIsRebuilt) {
  Mesh* mesh = Mesh::Plane(2, 2, 2);
  MeshObject("Plate", mesh);
  EXPECT_NEAR(Down({0, 1, 0}).distance, 1, 1e-4f);
  // The vertices are edited in place and MarkChanged follows the last edit. The plate then lies at
  // y = 0.5, which halves the distance from y = 1.
  for (Vector3& v : mesh->vertices) v.y += 0.5f;
  mesh->MarkChanged();
  EXPECT_NEAR(Down({0, 1, 0}).distance, 0.5f, 1e-4f);
}

TEST_F(PhysicsTest, TheDefaultMaskSkipsTheIgnoreRaycastLayerAndAMaskPicksLayers) {
  // The three boxes stand on one ray, nearest first: layer 2 at z = 2, layer 5 at z = 4, layer 0
  // at z = 6. The box that is hit therefore shows which layers the mask let through.
  BoxCollider* ignored = Box("Ignored", {0, 0, 2}, Vector3::One(), Physics::kIgnoreRaycastLayer);
  BoxCollider* five = Box("Five", {0, 0, 4}, Vector3::One(), 5);
  BoxCollider* zero = Box("Zero", {0, 0, 6});
  struct Case {
    int mask;
    Collider* expected;
  };
  // Bit n of a mask admits layer n, and the nearest admitted box wins: bits 0 and 2 together give
  // the box on layer 2, not the farther one on layer 0. Bit 7 matches no box, so nothing is hit.
  for (const Case& c : {Case{Physics::kDefaultRaycastLayers, five}, Case{Physics::kAllLayers, ignored},
                        Case{1 << Physics::kIgnoreRaycastLayer, ignored}, Case{1 << 0, zero},
                        Case{(1 << 0) | (1 << 2), ignored}, Case{1 << 7, nullptr}}) {
    RaycastHit hit;
    const bool hitSomething = Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit, Physics::kInfinity, c.mask);
    EXPECT_EQ(hitSomething, c.expected != nullptr) << "mask " << c.mask;
    if (hitSomething) {
      EXPECT_EQ(hit.collider, c.expected) << "mask " << c.mask;
    }
  }
  // A layer changed after creation counts at the next query.
  five->GetSceneObject()->SetLayer(Physics::kIgnoreRaycastLayer);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
  EXPECT_EQ(hit.collider, zero);
}

TEST_F(PhysicsTest, MaxDistanceEndsTheRay) {
  Box("Box", {0, 0, 5});  // front face at z = 4.5
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit, 4.4f));
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit, 4.6f));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // A ray of no length and a ray with no direction both count as a miss.
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit, 0));
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Zero(), hit));
}

TEST_F(PhysicsTest, AnUnlimitedRayReachesFarColliders) {
  Box("Far", {0, 0, 5000}, {10, 10, 10});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
  // Floats near 5000 lie about 0.0005 apart, so the 1e-4 tolerance used elsewhere would be too
  // fine here.
  EXPECT_NEAR(hit.distance, 4995, 0.05f);
}

TEST_F(PhysicsTest, TheNearestOfTwoIsHitAndRaycastAllListsBothInOrder) {
  // The far box is created first, so an answer in creation order would fail.
  BoxCollider* far = Box("Far", {0, 0, 8});
  BoxCollider* near = Box("Near", {0, 0, 3});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  ExpectNear(hit.normal, Vector3::Back(), 1e-3f);
  // A box has no mesh data to report: its coordinate stays zero and its triangle index is -1,
  // where a mesh hit gives 0 or more.
  ExpectNear(hit.textureCoord, {0, 0});
  EXPECT_EQ(hit.triangleIndex, -1);

  const auto all = Physics::RaycastAll(Vector3::Zero(), Vector3::Forward());
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, near);
  EXPECT_EQ(all[1].collider, far);
  EXPECT_NEAR(all[1].distance, 7.5f, 1e-3f);
}

TEST_F(PhysicsTest, ASphereIsHitOnItsScaledSurface) {
  auto* object = SceneObject::Create("Ball");
  object->GetTransform()->SetPosition({0, 0, 10});
  object->GetTransform()->SetLocalScale({1, 4, 2});  // the radius scales with the largest axis
  auto* sphere = object->AddComponent<SphereCollider>();
  sphere->center = {0, 0.25f, 0};  // one unit up in the world
  RaycastHit hit;
  // The offset 0.25 times the y scale of 4 puts the centre at y = 1, level with the ray. The
  // radius of 0.5 grows by the same 4 to 2, so the surface is met at 10 - 2 = 8.
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::Forward(), hit));
  EXPECT_EQ(hit.collider, sphere);
  EXPECT_NEAR(hit.distance, 8, 1e-2f);
  ExpectNear(hit.normal, Vector3::Back(), 1e-2f);
}

TEST_F(PhysicsTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
  BoxCollider* box = Box("Box", {0, 0, 3});
  auto hits = [] {
    RaycastHit hit;
    return Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit);
  };
  ASSERT_TRUE(hits());
  box->SetEnabled(false);
  EXPECT_FALSE(hits());
  box->SetEnabled(true);
  EXPECT_TRUE(hits());
  box->GetSceneObject()->SetActive(false);
  EXPECT_FALSE(hits());
  box->GetSceneObject()->SetActive(true);
  EXPECT_TRUE(hits());
  // No frame runs before the next query, so a destroyed collider has to drop out at once.
  Object::Destroy(box->GetSceneObject());
  EXPECT_FALSE(hits());
}

TEST_F(PhysicsTest, ARayFromInsideABoxDoesNotHitIt) {
  Box("Around", Vector3::Zero(), {4, 4, 4});
  BoxCollider* ahead = Box("Ahead", {0, 0, 5});
  RaycastHit hit;
  // The ray leaves the surrounding box at z = 2, but that far wall is not reported; the first hit
  // is the box ahead, at z = 4.5.
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
  EXPECT_EQ(hit.collider, ahead);
}

TEST_F(PhysicsTest, CollidersAreReadFromStageFiles) {
  WriteStage("Colliders", R"({"objects": [
    {"name": "Wall", "layer": 4, "position": [0, 0, 10], "components": [
      {"type": "BoxCollider", "center": [0, 0, -1], "size": [2, 2, 2], "isTrigger": true}]},
    {"name": "Off", "position": [0, 0, 2], "components": [{"type": "SphereCollider", "enabled": false}]}
  ]})");
  Engine().GetStages().Load("Colliders");
  auto* wall = SceneObject::Find("Wall")->GetComponent<BoxCollider>();
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->isTrigger);
  ExpectNear(wall->size, {2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
  EXPECT_EQ(hit.collider, wall);  // triggers are hit; the disabled sphere is not
  // Position 10, center -1 and half the size of 2 put the front face at 10 - 1 - 1 = 8.
  EXPECT_NEAR(hit.distance, 8, 1e-3f);
}

TEST_F(PhysicsTest, PointerEventsFindTheColliderUnderThePointerThroughTheMainCamera) {
  auto* camera = SceneObject::Create("Main Camera");
  camera->GetTransform()->SetPosition({0, 0, -10});
  camera->AddComponent<Camera>();
  // The pointer sees what the camera draws, the ignore-ray-cast layer too.
  BoxCollider* box = Box("Target", Vector3::Zero(), Vector3::One(), Physics::kIgnoreRaycastLayer);
  const Vector2 centre{360, 640};
  EXPECT_EQ(PointerTargetAt(centre), box->GetSceneObject());
  EXPECT_EQ(PointerTargetAt({5, 5}), nullptr);
  // The camera's culling mask decides what the pointer can find, so clearing this one bit hides
  // the box although nothing has moved.
  camera->GetComponent<Camera>()->cullingMask = ~(1 << Physics::kIgnoreRaycastLayer);
  EXPECT_EQ(PointerTargetAt(centre), nullptr);
}

// --- the fixed step and triggers ----------------------------------------------

TEST_F(PhysicsTest, FixedUpdateRunsOncePerFixedStepOfScaledTime) {
  auto* log = SceneObject::Create("Log")->AddComponent<ContactLog>();
  Frames(60);  // one second
  // Sixty frames make one second and 50 steps, so a step is 0.02 s. Frames and steps do not line
  // up, hence the slack of one.
  EXPECT_NEAR(log->fixedUpdates, 50, 1);
  Time::SetTimeScale(0);
  const int before = log->fixedUpdates;
  Frames(30);
  EXPECT_EQ(log->fixedUpdates, before);
  Time::SetTimeScale(2);
  Frames(30);  // one second of scaled time
  EXPECT_NEAR(log->fixedUpdates - before, 50, 1);
}

// No frame runs between a change and the query after it, so the query itself has to pick up moved
// parents and edited fields.
TEST_F(PhysicsTest, AColliderIsFoundWhereItsParentOrItsOwnFieldsPutItSinceTheLastQuery) {
  BoxCollider* box = Box("Box", {0, 0, 5});
  SceneObject* carrier = SceneObject::Create("Carrier");
  box->GetTransform()->SetParent(carrier->GetTransform());
  RaycastHit hit;
  // Captures hit by reference, so the distance can be checked after the call.
  auto hitsAt = [&hit](Vector3 origin) { return Physics::Raycast(origin, Vector3::Forward(), hit); };
  ASSERT_TRUE(hitsAt({0, 0, 0}));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

  carrier->GetTransform()->SetPosition({3, 0, 0});  // the parent moves
  EXPECT_FALSE(hitsAt({0, 0, 0}));
  ASSERT_TRUE(hitsAt({3, 0, 0}));
  // The box's middle moves from z = 5 to z = 3, so its front is at 2.5; the size of 3 set below
  // brings the front to 3 - 1.5 = 1.5.
  box->center = {0, 0, -2};  // the shape moves within its object
  ASSERT_TRUE(hitsAt({3, 0, 0}));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  box->size = {1, 1, 3};
  ASSERT_TRUE(hitsAt({3, 0, 0}));
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  box->GetSceneObject()->SetLayer(Physics::kIgnoreRaycastLayer);
  EXPECT_FALSE(hitsAt({3, 0, 0}));
}

// Sets a trigger reaching from -1 to 1 at the origin and a ball of radius 0.5 at x = -3, clear of
// it. Both objects carry a ContactLog, so a contact can be checked from either side.
class TriggerTest : public PhysicsTest {
 protected:
  TriggerTest() {
    trigger_ = Box("Trigger", Vector3::Zero(), {2, 2, 2});
    trigger_->isTrigger = true;
    triggerLog_ = trigger_->GetSceneObject()->AddComponent<ContactLog>();
    auto* ball = SceneObject::Create("Ball");
    ball->GetTransform()->SetPosition({-3, 0, 0});
    ball_ = ball->AddComponent<SphereCollider>();
    ballLog_ = ball->AddComponent<ContactLog>();
  }

  // Only places the ball; the contact is noticed when Frames next runs a fixed step.
  void MoveBall(float x) { ball_->GetTransform()->SetPosition({x, 0, 0}); }

  BoxCollider* trigger_ = nullptr;
  SphereCollider* ball_ = nullptr;
  ContactLog* triggerLog_ = nullptr;
  ContactLog* ballLog_ = nullptr;
};

TEST_F(TriggerTest, ABallPassingThroughEntersStaysEveryStepAndExits) {
  for (float x = -3; x <= 3; x += 0.1f) {
    MoveBall(x);
    Frames(1);
  }
  Frames(3);
  EXPECT_EQ(triggerLog_->Phases(), "enter stay exit");
  EXPECT_EQ(ballLog_->Phases(), "enter stay exit");
  for (const auto& e : triggerLog_->events) EXPECT_EQ(e.otherId, ball_->Id());
  for (const auto& e : ballLog_->events) EXPECT_EQ(e.otherId, trigger_->Id());

  // Stay comes in every step from the one after enter up to the one before exit.
  const auto& events = triggerLog_->events;
  ASSERT_GE(events.size(), 3u);
  // Steps that rise by exactly one rule out both a skipped step and two events in the same step.
  for (size_t i = 1; i < events.size(); ++i) EXPECT_EQ(events[i].step, events[i - 1].step + 1) << i;
  // Contact spans |x| <= 1.5: about 30 frames, 25 fixed steps.
  EXPECT_NEAR(static_cast<int>(events.size()), 26, 2);
}

TEST_F(TriggerTest, NothingIsReportedWithoutContact) {
  Frames(10);
  // The ball's edge is at -1.1 and the trigger's side at -1, a near miss of 0.1.
  MoveBall(-1.6f);
  Frames(10);
  EXPECT_TRUE(triggerLog_->events.empty());
  EXPECT_TRUE(ballLog_->events.empty());
}

TEST_F(TriggerTest, DestroyingAnOverlappingObjectEndsItsContact) {
  MoveBall(0);
  Frames(5);
  ASSERT_EQ(triggerLog_->Phases(), "enter stay");
  // Saved before the ball is destroyed, to compare with the exit event afterwards.
  const std::uint64_t ballId = ball_->Id();
  Object::Destroy(ball_->GetSceneObject());
  Frames(3);
  EXPECT_EQ(triggerLog_->Phases(), "enter stay exit");
  EXPECT_EQ(triggerLog_->events.back().otherId, ballId);
  EXPECT_FALSE(triggerLog_->events.back().otherAlive);
  // Phases would fold repeated exits into one, so they are counted in the raw events.
  EXPECT_EQ(std::count_if(triggerLog_->events.begin(), triggerLog_->events.end(),
                          [](const auto& e) { return e.phase == "exit"; }),
            1);
}

TEST_F(TriggerTest, DeactivatingOrDisablingEitherSideEndsTheContactAndReenablingEntersAgain) {
  MoveBall(0.5f);
  Frames(5);
  ball_->SetEnabled(false);
  Frames(3);
  EXPECT_EQ(triggerLog_->Phases(), "enter stay exit");
  EXPECT_EQ(ballLog_->Phases(), "enter stay exit");  // its scene object is still active
  ball_->SetEnabled(true);
  Frames(3);
  // The ball has not moved: enabling it again inside the trigger is enough for a new enter.
  EXPECT_EQ(triggerLog_->Phases(), "enter stay exit enter stay");

  // The contact is still running when the logs are cleared, so the ball's next phase is a bare
  // exit with no enter before it.
  triggerLog_->events.clear();
  ballLog_->events.clear();
  trigger_->GetSceneObject()->SetActive(false);
  Frames(3);
  EXPECT_EQ(ballLog_->Phases(), "exit");
  EXPECT_TRUE(triggerLog_->events.empty());  // an inactive object hears nothing
}

TEST_F(TriggerTest, DisabledBehavioursStillHearContacts) {
  // Disables only the log component; its object stays active, which is what lets the contact calls
  // through.
  triggerLog_->SetEnabled(false);
  MoveBall(0);
  Frames(3);
  EXPECT_EQ(triggerLog_->Phases(), "enter stay");
}

TEST_F(TriggerTest, TwoCollidersThatAreNotTriggersMakeNoContacts) {
  trigger_->isTrigger = false;
  MoveBall(0);
  Frames(5);
  EXPECT_TRUE(triggerLog_->events.empty());
}

TEST_F(TriggerTest, AColliderThatBecomesATriggerMakesContactsAndTheirEndComesWhenItStops) {
  trigger_->isTrigger = false;
  MoveBall(0);
  Frames(5);
  // The ball already overlaps, so the enter comes from the flag alone, without movement.
  trigger_->isTrigger = true;
  Frames(3);
  EXPECT_EQ(triggerLog_->Phases(), "enter stay");
  // With no trigger left, a step that skipped its contact work would lose the exit still owed.
  trigger_->isTrigger = false;  // the last trigger of the world
  Frames(3);
  EXPECT_EQ(triggerLog_->Phases(), "enter stay exit");
}

TEST_F(TriggerTest, ATriggerMeetsAMeshCollider) {
  // Removes the fixture's ball, leaving the plate as the only partner for the trigger.
  Object::Destroy(ball_->GetSceneObject());
  MeshCollider* plate = MeshObject("Plate", Mesh::Plane(4, 4, 4));
  // The plate is created at the origin, inside the trigger, and has to be moved away before the
  // first fixed step. At y = -3 it is well below the trigger's bottom at -1; y = 0.5 later puts it
  // inside.
  plate->GetTransform()->SetPosition({0, -3, 0});
  Frames(3);
  EXPECT_TRUE(triggerLog_->events.empty());
  plate->GetTransform()->SetPosition({0, 0.5f, 0});
  Frames(3);
  ASSERT_FALSE(triggerLog_->events.empty());
  EXPECT_EQ(triggerLog_->events.front().phase, "enter");
  EXPECT_EQ(triggerLog_->events.front().otherId, plate->Id());
}

}  // namespace
