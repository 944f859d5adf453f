// Meshes built in code: winding, normals, texture coordinates and bounds of
// every builder, normal recalculation, and shapes named by mesh filters.
#include "support/engine_fixture.h"

#include "platform/render/mesh.h"
#include "platform/scene/stages.h"

#include <functional>

using namespace platform;

namespace {

class MeshTest : public testing_support::EngineTest {
 protected:
  // GoogleTest builds a new fixture for each test, so Engine() has run before the test body makes
  // its first mesh or object.
  MeshTest() { Engine(); }
};

struct BuilderCase {
  const char* name;
  std::function<Mesh*()> build;
  // Half the size along each axis, which is what Bounds::extents holds. Quad(2, 1) gives {1, 0.5,
  // 0}, and Capsule(0.5, 2, ...) gives a y of 1, so its height of 2 includes the round caps.
  Vector3 extents;
};

TEST_F(MeshTest, BuildersWindClockwiseFromTheFrontWithUnitNormalsAndUvInRange) {
  const BuilderCase cases[] = {
      {"quad", [] { return Mesh::Quad(2, 1); }, {1, 0.5f, 0}},
      {"disc", [] { return Mesh::Disc(0.5f, 24); }, {0.5f, 0, 0.5f}},
      {"cylinder", [] { return Mesh::Cylinder(0.5f, 2, 16); }, {0.5f, 1, 0.5f}},
      {"capsule", [] { return Mesh::Capsule(0.5f, 2, 16, 4); }, {0.5f, 1, 0.5f}},
      {"sphere", [] { return Mesh::Sphere(1, 16, 8); }, {1, 1, 1}},
      {"plane", [] { return Mesh::Plane(4, 2, 5); }, {2, 0, 1}},
  };
  for (const BuilderCase& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh* mesh = c.build();
    // The size checks are ASSERTs because the loops below index normals and uv by vertex number
    // and read triangles three at a time. A shorter list would be read past its end.
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->triangles.size() % 3, 0u);
    EXPECT_GT(mesh->Revision(), 0u);
    const Bounds& bounds = mesh->GetBounds();
    EXPECT_NEAR(bounds.extents.x, c.extents.x, 1e-3f);
    EXPECT_NEAR(bounds.extents.y, c.extents.y, 1e-3f);
    EXPECT_NEAR(bounds.extents.z, c.extents.z, 1e-3f);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
      EXPECT_NEAR(mesh->normals[i].Magnitude(), 1, 1e-4f);
      EXPECT_GE(mesh->uv[i].x, 0);
      EXPECT_LE(mesh->uv[i].x, 1);
      EXPECT_GE(mesh->uv[i].y, 0);
      EXPECT_LE(mesh->uv[i].y, 1);
    }
    // cross(b - a, c - a) points out of the front of a clockwise triangle in
    // this left-handed space: it must agree with the vertex normals.
    for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
      // The third corner is called d because c is already the builder case.
      const std::uint32_t a = mesh->triangles[t], b = mesh->triangles[t + 1], d = mesh->triangles[t + 2];
      ASSERT_LT(std::max({a, b, d}), mesh->vertices.size());
      const Vector3 face = Vector3::Cross(mesh->vertices[b] - mesh->vertices[a], mesh->vertices[d] - mesh->vertices[a]);
      // The length of the cross product is twice the triangle's area. A triangle with corners in
      // one place, as can happen at the pole of a round shape, has no direction to compare and is
      // skipped.
      if (face.Magnitude() < 1e-6f) continue;
      // The three normals are summed because on a curved shape each one leans away from the flat
      // face. The sum points the way the surface does there, so only its sign against the face
      // matters.
      EXPECT_GT(Vector3::Dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[d]), 0) << "triangle " << t / 3;
    }
  }
}

TEST_F(MeshTest, QuadFacesTheCameraAndPlaneUvRunsAlongXAndZ) {
  Mesh* quad = Mesh::Quad();
  EXPECT_EQ(quad->normals[0], Vector3::Back());
  Mesh* plane = Mesh::Plane(2, 2, 1);
  // One segment a side gives 2 x 2 vertices. Checking the first and the last pins both opposite
  // corners, so uv (0, 0) sits at the lowest x and z and (1, 1) at the highest.
  ASSERT_EQ(plane->vertices.size(), 4u);
  EXPECT_EQ(plane->vertices[0], (Vector3{-1, 0, -1}));
  EXPECT_EQ(plane->uv[0], (Vector2{0, 0}));
  EXPECT_EQ(plane->vertices[3], (Vector3{1, 0, 1}));
  EXPECT_EQ(plane->uv[3], (Vector2{1, 1}));
}

TEST_F(MeshTest, RecalculateNormalsFollowsTheWinding) {
  auto* mesh = New<Mesh>();
  // Up first, then right: cross((0, 1, 0), (1, 0, 0)) is (0, 0, -1), so the face looks back.
  // Swapping the last two indices would turn the normal to +Z.
  mesh->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  mesh->triangles = {0, 1, 2};
  const auto before = mesh->Revision();
  mesh->RecalculateNormals();
  EXPECT_EQ(mesh->normals[1], Vector3::Back());
  // The vertices were assigned straight to the public field, so the test checks that recalculating
  // raises the revision and that the bounds match the new points, which run from 0 to 1 in x and
  // y.
  EXPECT_GT(mesh->Revision(), before);
  EXPECT_EQ(mesh->GetBounds().center, (Vector3{0.5f, 0.5f, 0}));
}

TEST_F(MeshTest, FiltersBuildTheirNamedShapeWhenTheyWakeAndKeepAGivenMesh) {
  auto* object = SceneObject::Create("Plate");
  // The object is inactive while the fields are filled in, because the filter builds its shape on
  // waking. Added to an active object, it could wake before shape and size were set.
  object->SetActive(false);
  auto* filter = object->AddComponent<MeshFilter>();
  filter->shape = "plane";
  filter->size = {2, 0, 3};
  filter->segments = 4;
  object->SetActive(true);
  ASSERT_NE(filter->mesh.Get(), nullptr);
  // Four segments a side make 5 x 5 vertices. The plane takes its depth from size.z, so 3 gives an
  // extent of 1.5, and the zero in size.y does no harm.
  EXPECT_EQ(filter->mesh->vertices.size(), 25u);
  EXPECT_FLOAT_EQ(filter->mesh->GetBounds().extents.z, 1.5f);

  Mesh* given = Mesh::Quad();
  auto* other = SceneObject::Create("Other");
  other->SetActive(false);
  auto* kept = other->AddComponent<MeshFilter>();
  kept->mesh = given;
  // A shape is named as well, to show that the mesh already assigned wins over it.
  kept->shape = "sphere";
  other->SetActive(true);
  EXPECT_EQ(kept->mesh.Get(), given);

  // An unknown name yields null and a logged error instead of some default shape.
  EXPECT_EQ(MeshFilter::BuildShape("teapot", Vector3::One(), 0), nullptr);
  EXPECT_FALSE(log_.Messages(LogLevel::Error).empty());
}

TEST_F(MeshTest, FiltersThatNameTheSameShapeShareItsMeshWithinAStage) {
  // A and B agree in shape, size and segments. C differs only in height and D only in leaving out
  // segments, so each shows that one more value takes part in the match.
  WriteStage("Shelf", R"({"objects": [
    {"name": "A", "components": [{"type": "MeshFilter", "shape": "capsule", "size": [0.2, 0.5, 0.2], "segments": 8}]},
    {"name": "B", "components": [{"type": "MeshFilter", "shape": "capsule", "size": [0.2, 0.5, 0.2], "segments": 8}]},
    {"name": "C", "components": [{"type": "MeshFilter", "shape": "capsule", "size": [0.2, 0.6, 0.2], "segments": 8}]},
    {"name": "D", "components": [{"type": "MeshFilter", "shape": "capsule", "size": [0.2, 0.5, 0.2]}]}]})");
  auto meshOf = [](const char* name) { return SceneObject::Find(name)->GetComponent<MeshFilter>()->mesh.Get(); };
  Engine().GetStages().Load("Shelf");
  Mesh* shared = meshOf("A");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(meshOf("B"), shared);
  EXPECT_NE(meshOf("C"), shared) << "another size";
  EXPECT_NE(meshOf("D"), shared) << "another detail";

  Engine().GetStages().Load("Shelf");
  // The second load is checked on its own, without comparing against shared, since that pointer
  // belongs to the stage that was replaced.
  EXPECT_NE(meshOf("A"), nullptr);
  EXPECT_EQ(meshOf("A"), meshOf("B")) << "built again for the new stage, and shared there";
}

}  // namespace
