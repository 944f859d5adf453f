// RayUtil: camera rays, ray casts through the physics scene, and plane
// intersections, with the headless camera of a 720 x 1280 screen.
#include "libs/core/ray_util.h"
#include "support/engine_fixture.h"

#include "platform/physics/collider.h"

#include <cmath>

using Brenn::Core::RayUtil;
using platform::Ray;
using platform::SceneObject;
using platform::Vector3;

namespace {

// Places one camera on the z axis, so the ray through the screen centre runs straight along that
// axis. Boxes centred on it can then be compared by z alone: the camera is at -10, and a box at z
// = 0 with half depth 0.5 is hit after 9.5.
class RayUtilTest : public testing_support::EngineTest {
 protected:
  RayUtilTest() {
    Engine();
    // At z = -10 looking along +z.
    auto* object = SceneObject::Create("Main Camera");
    object->GetTransform()->SetPosition({0, 0, -10});
    camera = object->AddComponent<platform::Camera>();
  }
  static platform::BoxCollider* Box(const char* name, Vector3 position, int layer = 0) {
    auto* object = SceneObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->SetLayer(layer);
    return object->AddComponent<platform::BoxCollider>();
  }
  // Compares the length of the difference with a tolerance, because directions and crossings are
  // computed in floating point.
  static void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_LT((actual - expected).Magnitude(), 1e-4f) << actual << " expected " << expected;
  }
  // The middle of the screen in pixels, (360, 640) on a 720 x 1280 screen; the viewport form of
  // the same point is (0.5, 0.5).
  Vector3 Centre() const {
    return {static_cast<float>(camera->PixelWidth()) / 2, static_cast<float>(camera->PixelHeight()) / 2, 0};
  }

  platform::Camera* camera = nullptr;
};

TEST_F(RayUtilTest, RaysComeFromTheCameraThroughThePoint) {
  ExpectNear(RayUtil::GetRayByScreenPos(camera, Centre()).direction, Vector3::Forward());
  ExpectNear(RayUtil::GetRayByViewPort(camera, {0.5f, 0.5f, 0}).direction, Vector3::Forward());
  // The target is 10 straight above the camera: (0, 10, -10) - (0, 0, -10) = (0, 10, 0), which
  // normalises to up.
  const Ray towards = RayUtil::GetRayByWorldPos(camera, {0, 10, -10});
  EXPECT_EQ(towards.origin, (Vector3{0, 0, -10})) << "from the camera itself, not its near plane";
  ExpectNear(towards.direction, Vector3::Up());
  // A target at the camera's own position gives no direction, and the result is a zero vector.
  EXPECT_EQ(RayUtil::GetRayByWorldPos(camera, {0, 0, -10}).direction, Vector3::Zero());
}

TEST_F(RayUtilTest, CastsFindTheNearestColliderOnTheMaskedLayersWithinReach) {
  EXPECT_EQ(RayUtil::RaycastByScreenPos(camera, Centre()), nullptr) << "nothing there yet";
  // Stands closer to the camera than the other two, so it would be the hit if its layer were not
  // masked out.
  platform::BoxCollider* ignored = Box("ignored", {0, 0, -5}, 2);
  platform::BoxCollider* near = Box("near", {0, 0, 0});
  platform::BoxCollider* far = Box("far", {0, 0, 5});
  EXPECT_EQ(RayUtil::RaycastByScreenPos(camera, Centre()), near) << "layer 2 is left out by default";
  // A mask of -1 has every bit set, which lets layer 2 in, and the box at z = -5 is then the
  // nearest.
  EXPECT_EQ(RayUtil::RaycastByViewPort(camera, {0.5f, 0.5f, 0}, RayUtil::kInfinity, -1), ignored);
  // The near box's front face is 9.5 away, beyond a reach of 5. The box at z = -5 is within reach
  // but masked out by default.
  EXPECT_EQ(RayUtil::RaycastByWorldPos(camera, {0, 0, 0}, 5.0f), nullptr) << "too short to reach";
  platform::RaycastHit hit;
  // The world point sets only the direction, not the reach. The ray goes from z = -10 to the face
  // at z = -0.5, a distance of 9.5.
  ASSERT_TRUE(RayUtil::RaycastByWorldPos(camera, {0, 0, 100}, hit));
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_TRUE(RayUtil::RaycastByViewPort(camera, {0.5f, 0.5f, 0}, hit, 100.0f));
  // From z = 10 looking back, the far box's face at 5.5 comes before the near box's face at 0.5.
  EXPECT_EQ(RayUtil::Raycast(Ray({0, 0, 10}, Vector3::Back()), 100.0f), far) << "from behind, the far box is nearest";
}

TEST_F(RayUtilTest, PlanesAreCrossedInFrontOfTheOriginOrBehindIt) {
  // Falls by 1 in y for each 1 it gains in z. From (0, 10, -10) it reaches both y = 0 and z = 0 at
  // the world origin.
  const Ray ray({0, 10, -10}, Vector3{0, -1, 1});
  ExpectNear(RayUtil::GetWorldPosByY(ray, 0), Vector3::Zero());
  // The plane y = 20 lies behind the origin. Going back 10 steps gives y = 20 and z = -20, so a
  // negative distance is accepted and not clamped.
  ExpectNear(RayUtil::GetWorldPosByY(ray, 20), {0, 20, -20});
  ExpectNear(RayUtil::GetWorldPosByZ(ray, 0), Vector3::Zero());
  // The ray has no x component, so reaching x = 3 divides 3 by zero. Callers get a non-finite
  // point and must check for it themselves.
  const Vector3 parallel = RayUtil::GetWorldPosByX(ray, 3);
  EXPECT_FALSE(std::isfinite(parallel.x) && std::isfinite(parallel.y) && std::isfinite(parallel.z));
  const Vector3 onPlane = RayUtil::GetWorldPosByX(ray, 0);
  EXPECT_TRUE(std::isnan(onPlane.x)) << "0 / 0";
  ExpectNear(RayUtil::GetWorldPosByZ(camera, Centre(), 0), Vector3::Zero());
}

TEST_F(RayUtilTest, TheCameraFormsCrossTheirOwnPlaneOnTheRayThroughTheScreenPoint) {
  const Vector3 point{100, 900, 0};  // off the centre, so the ray leans on every axis
  const Ray ray = RayUtil::GetRayByScreenPos(camera, point);
  // Each form divides by the direction's component on its own axis, so a zero there would make the
  // comparisons below meaningless.
  ASSERT_TRUE(ray.direction.x != 0 && ray.direction.y != 0 && ray.direction.z != 0);
  // The planes differ in axis and in value, so a camera form that passes its point to the wrong
  // axis cannot match.
  const Vector3 byX = RayUtil::GetWorldPosByX(camera, point, -1);
  const Vector3 byY = RayUtil::GetWorldPosByY(camera, point, 2);
  const Vector3 byZ = RayUtil::GetWorldPosByZ(camera, point, 3);
  EXPECT_NEAR(byX.x, -1, 1e-4f);
  EXPECT_NEAR(byY.y, 2, 1e-4f);
  EXPECT_NEAR(byZ.z, 3, 1e-4f);
  // The checks above cover one coordinate each. Comparing the whole point also shows that the
  // camera form used the same ray.
  ExpectNear(byX, RayUtil::GetWorldPosByX(ray, -1));
  ExpectNear(byY, RayUtil::GetWorldPosByY(ray, 2));
  ExpectNear(byZ, RayUtil::GetWorldPosByZ(ray, 3));
}

TEST_F(RayUtilTest, AMissingCameraIsLoggedAndHitsNothing) {
  platform::Log::SetConsoleEnabled(false);
  // Lies on the centre ray, so the null result below comes from the missing camera and not from an
  // empty scene.
  Box("box", {0, 0, 0});
  EXPECT_EQ(RayUtil::RaycastByScreenPos(nullptr, Centre()), nullptr);
  // The fallback is the zero vector, which is not on the requested plane y = 1. A caller cannot
  // tell it from a real crossing at the origin by the value alone.
  EXPECT_EQ(RayUtil::GetWorldPosByY(nullptr, Centre(), 1), Vector3::Zero());
  platform::Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, "RayUtil->GetRayByScreenPos: [camera] is missing"));
}

}  // namespace
