// Meshes: vertex positions, normals and texture coordinates with a triangle
// list, built in code. The renderer uploads them when their revision changes;
// physics builds triangle-mesh colliders from the same data.
#pragma once

#include "platform/base/math.h"
#include "platform/base/object.h"
#include "platform/base/type_registry.h"
#include "platform/scene/scene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half size
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
};

class Mesh final : public Object {
  LIPSTICK_OBJECT(Mesh, Object)

 public:
  // Triangles wind clockwise seen from the front (in the engine's
  // left-handed space).
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> triangles;

  // Call after changing the arrays: recomputes the bounds and bumps the revision.
  void MarkChanged();
  void RecalculateNormals();
  const Bounds& GetBounds() const { return bounds_; }
  std::uint64_t Revision() const { return revision_; }
  size_t MemorySize() const override;

  // Builders (centred on the origin; uv 0..1 across each surface). Segments,
  // rings and subdivisions outside 1 (or 3 round a circle) to 1024 are
  // brought into that range with an error.
  // A quad in the XY plane facing -Z (towards a camera that looks along +Z).
  static Mesh* Quad(float width = 1, float height = 1);
  // A disc in the XZ plane facing +Y.
  static Mesh* Disc(float radius = 0.5f, int segments = 48);
  // Along Y, with caps.
  static Mesh* Cylinder(float radius = 0.5f, float height = 1, int segments = 32);
  // A cylinder with hemispherical ends (a capsule) or rounded rims; along Y.
  static Mesh* Capsule(float radius = 0.5f, float height = 2, int segments = 32, int rings = 8);
  static Mesh* Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
  // A plane in the XZ plane facing +Y, subdivided into a grid of quads;
  // uv (0,0) at the -X/-Z corner, u along +X, v along +Z.
  static Mesh* Plane(float width = 1, float depth = 1, int subdivisions = 10);

 private:
  Bounds bounds_;
  std::uint64_t revision_ = 0;
};

// Holds the mesh a renderer draws and a mesh collider may use. Stage files
// may name a built-in shape instead of a mesh, e.g.
//   {"type": "MeshFilter", "shape": "plane", "size": [2, 0, 2], "segments": 16}
// and the mesh is built when the filter wakes (shapes: "quad", "disc",
// "cylinder", "capsule", "sphere", "plane"; `size` x is the width or
// diameter, y the height, z the depth; `segments` 0 keeps the builder's
// default detail, and at most kMaxSegments are built). A shape is built once
// per stage for each size and detail, and the filters that name it share that
// mesh, as the clones of an object share its mesh: a change to it shows in
// all of them.
class MeshFilter final : public Component {
  LIPSTICK_OBJECT(MeshFilter, Component)

 public:
  // The most detail a shape may ask for (a plane of 256 x 256 quads).
  static constexpr int kMaxSegments = 256;

  Ref<Mesh> mesh;
  std::string shape;
  Vector3 size = Vector3::One();
  int segments = 0;

  // The mesh of a named shape; nullptr (with an error) for an unknown name.
  static Mesh* BuildShape(const std::string& shape, Vector3 size, int segments);
  void Transfer(FieldTransfer& t) override;

 protected:
  void EngineAwake() override;
  void EngineActiveChanged() override;
};

}  // namespace platform
