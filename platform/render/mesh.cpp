#include "platform/render/mesh.h"

#include "platform/base/bits.h"
#include "platform/base/log.h"
#include "platform/base/object_registry.h"
#include "platform/scene/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace platform {

LIPSTICK_REGISTER(Mesh, "Mesh");
LIPSTICK_REGISTER(MeshFilter, "MeshFilter");

namespace {

constexpr float kTau = 2.0f * Mathf::PI;

// Appends the triangle wound clockwise seen from the side `normal` points to
// (the face normal cross(b - a, c - a) then agrees with it), so every builder
// gets the winding right without reasoning about each surface's orientation.
void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 normal) {
  const Vector3 face = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
  if (Vector3::Dot(face, normal) < 0.0f) std::swap(b, c);
  mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
}

// Two triangles over the quad a-b-c-d (in order around it).
void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  const Vector3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c] + mesh.normals[d];
  AddTriangle(mesh, a, b, c, normal);
  AddTriangle(mesh, a, c, d, normal);
}

std::uint32_t AddVertex(Mesh& mesh, Vector3 position, Vector3 normal, Vector2 uv) {
  mesh.vertices.push_back(position);
  mesh.normals.push_back(normal);
  mesh.uv.push_back(uv);
  return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// A flat disc at height y facing up (+1) or down (-1).
void AddDisc(Mesh& mesh, float radius, float y, float facing, int segments) {
  const Vector3 normal{0, facing, 0};
  const std::uint32_t centre = AddVertex(mesh, {0, y, 0}, normal, {0.5f, 0.5f});
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (int i = 0; i < segments; ++i) {
    const float angle = kTau * static_cast<float>(i) / static_cast<float>(segments);
    const float c = std::cos(angle), s = std::sin(angle);
    AddVertex(mesh, {radius * c, y, radius * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  const auto count = static_cast<std::uint32_t>(segments);
  for (std::uint32_t i = 0; i < count; ++i) AddTriangle(mesh, centre, first + i, first + (i + 1) % count, normal);
}

// A point of a lathe profile: distance from the Y axis, height, the outward
// normal in the (radius, height) plane and the v texture coordinate.
struct ProfilePoint {
  float radius;
  float y;
  Vector2 normal;
  float v;
};

// Turns the profile round the Y axis; the seam column is doubled so that u
// runs from 0 to 1.
void AddLathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  const auto rows = static_cast<std::uint32_t>(profile.size());
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    const float c = std::cos(kTau * u), s = std::sin(kTau * u);
    for (const ProfilePoint& p : profile)
      AddVertex(mesh, {p.radius * c, p.y, p.radius * s},
                Vector3{p.normal.x * c, p.normal.y, p.normal.x * s}.Normalized(), {u, p.v});
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i)
    for (std::uint32_t j = 0; j + 1 < rows; ++j) {
      const std::uint32_t a = first + i * rows + j;
      const std::uint32_t b = a + rows;
      // At a pole the ring has no size: one triangle of the quad is empty.
      if (profile[j].radius == 0.0f) {
        AddTriangle(mesh, a, b + 1, a + 1, mesh.normals[a + 1] + mesh.normals[b + 1]);
      } else if (profile[j + 1].radius == 0.0f) {
        AddTriangle(mesh, a, b, a + 1, mesh.normals[a] + mesh.normals[b]);
      } else {
        AddQuad(mesh, a, b, b + 1, a + 1);
      }
    }
}

// Quarter circle of a hemisphere from its pole to its rim, centred at
// `centreY`; `up` is +1 for the top one. v runs from vFrom to vTo.
void AppendHemisphere(std::vector<ProfilePoint>& profile, float radius, float centreY, float up, int rings, float vFrom,
                      float vTo) {
  for (int k = 0; k <= rings; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(rings);
    // Bottom: from the pole (angle -90) up to the rim; top: from the rim to the pole.
    const float angle = up < 0 ? (-0.5f + 0.5f * t) * Mathf::PI : 0.5f * t * Mathf::PI;
    const float c = std::cos(angle), s = std::sin(angle);
    profile.push_back({k == (up < 0 ? 0 : rings) ? 0.0f : radius * c,
                       centreY + radius * s,
                       {c, s},
                       Mathf::LerpUnclamped(vFrom, vTo, t)});
  }
}

// Detail beyond this would take gigabytes (and overflow the vertex indices
// long before the count itself overflows).
constexpr int kMaxDetail = 1024;

int Detail(int value, int minimum, const char* builder) {
  if (value >= minimum && value <= kMaxDetail) return value;
  const int used = std::clamp(value, minimum, kMaxDetail);
  Log::Error("Mesh.{}: {} segments are {}; using {}", builder, value, value < minimum ? "too few" : "too many", used);
  return used;
}

Mesh* Finish(Mesh* mesh, const char* name) {
  mesh->SetName(name);
  mesh->MarkChanged();
  return mesh;
}

}  // namespace

void Mesh::MarkChanged() {
  if (vertices.empty()) {
    bounds_ = {};
  } else {
    Vector3 low = vertices.front(), high = vertices.front();
    for (const Vector3& v : vertices) {
      low = Vector3::Min(low, v);
      high = Vector3::Max(high, v);
    }
    bounds_ = {(low + high) * 0.5f, (high - low) * 0.5f};
  }
  ++revision_;
}

void Mesh::RecalculateNormals() {
  // Face normals weighted by area (the cross product's length), summed per vertex.
  normals.assign(vertices.size(), Vector3::Zero());
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vector3& n : normals) n = n.Normalized();
  MarkChanged();
}

size_t Mesh::MemorySize() const {
  return Object::MemorySize() + vertices.capacity() * sizeof(Vector3) + normals.capacity() * sizeof(Vector3) +
         uv.capacity() * sizeof(Vector2) + triangles.capacity() * sizeof(std::uint32_t);
}

Mesh* Mesh::Quad(float width, float height) {
  auto* mesh = New<Mesh>();
  const Vector3 normal = Vector3::Back();
  const float x = width * 0.5f, y = height * 0.5f;
  AddVertex(*mesh, {-x, -y, 0}, normal, {0, 0});
  AddVertex(*mesh, {x, -y, 0}, normal, {1, 0});
  AddVertex(*mesh, {x, y, 0}, normal, {1, 1});
  AddVertex(*mesh, {-x, y, 0}, normal, {0, 1});
  AddQuad(*mesh, 0, 1, 2, 3);
  return Finish(mesh, "Quad");
}

Mesh* Mesh::Disc(float radius, int segments) {
  auto* mesh = New<Mesh>();
  AddDisc(*mesh, radius, 0, 1, Detail(segments, 3, "Disc"));
  return Finish(mesh, "Disc");
}

Mesh* Mesh::Cylinder(float radius, float height, int segments) {
  segments = Detail(segments, 3, "Cylinder");
  auto* mesh = New<Mesh>();
  const float half = height * 0.5f;
  AddLathe(*mesh, {{radius, -half, {1, 0}, 0}, {radius, half, {1, 0}, 1}}, segments);
  AddDisc(*mesh, radius, half, 1, segments);
  AddDisc(*mesh, radius, -half, -1, segments);
  return Finish(mesh, "Cylinder");
}

Mesh* Mesh::Capsule(float radius, float height, int segments, int rings) {
  segments = Detail(segments, 3, "Capsule");
  rings = Detail(rings, 1, "Capsule");
  auto* mesh = New<Mesh>();
  // The straight part is what the height leaves beside the two hemispheres.
  const float straight = std::max(0.0f, height - 2.0f * radius);
  const float total = straight + 2.0f * radius;
  const float capV = total > 0 ? radius / total : 0.5f;
  std::vector<ProfilePoint> profile;
  AppendHemisphere(profile, radius, -straight * 0.5f, -1, rings, 0, capV);
  AppendHemisphere(profile, radius, straight * 0.5f, 1, rings, 1 - capV, 1);
  AddLathe(*mesh, profile, segments);
  return Finish(mesh, "Capsule");
}

Mesh* Mesh::Sphere(float radius, int segments, int rings) {
  segments = Detail(segments, 3, "Sphere");
  rings = Detail(rings, 2, "Sphere");
  auto* mesh = New<Mesh>();
  std::vector<ProfilePoint> profile;
  for (int k = 0; k <= rings; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(rings);
    const float angle = (t - 0.5f) * Mathf::PI;
    const float c = std::cos(angle), s = std::sin(angle);
    profile.push_back({k == 0 || k == rings ? 0.0f : radius * c, radius * s, {c, s}, t});
  }
  AddLathe(*mesh, profile, segments);
  return Finish(mesh, "Sphere");
}

Mesh* Mesh::Plane(float width, float depth, int subdivisions) {
  const int cells = Detail(subdivisions, 1, "Plane");
  auto* mesh = New<Mesh>();
  const auto side = static_cast<std::uint32_t>(cells + 1);
  for (int row = 0; row <= cells; ++row)
    for (int col = 0; col <= cells; ++col) {
      const float u = static_cast<float>(col) / static_cast<float>(cells);
      const float v = static_cast<float>(row) / static_cast<float>(cells);
      AddVertex(*mesh, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::Up(), {u, v});
    }
  for (std::uint32_t row = 0; row < side - 1; ++row)
    for (std::uint32_t col = 0; col < side - 1; ++col) {
      const std::uint32_t a = row * side + col;
      AddQuad(*mesh, a, a + 1, a + 1 + side, a + side);
    }
  return Finish(mesh, "Plane");
}

Mesh* MeshFilter::BuildShape(const std::string& shape, Vector3 size, int segments) {
  const float radius = size.x * 0.5f;
  auto detail = [segments](int fallback) { return segments > 0 ? segments : fallback; };
  if (shape == "quad") return Mesh::Quad(size.x, size.y);
  if (shape == "disc") return Mesh::Disc(radius, detail(48));
  if (shape == "cylinder") return Mesh::Cylinder(radius, size.y, detail(32));
  if (shape == "capsule") return Mesh::Capsule(radius, size.y, detail(32));
  if (shape == "sphere") return Mesh::Sphere(radius, detail(32), std::max(2, detail(32) / 2));
  if (shape == "plane") return Mesh::Plane(size.x, size.z, detail(10));
  Log::Error("MeshFilter: unknown shape '{}' (quad, disc, cylinder, capsule, sphere or plane)", shape);
  return nullptr;
}

void MeshFilter::Transfer(FieldTransfer& t) {
  t.Field("mesh", mesh);
  t.Field("shape", shape);
  t.Field("size", size, -Transform::kMaxCoordinate, Transform::kMaxCoordinate);
  t.Field("segments", segments, 0, kMaxSegments);
}

namespace {

// The shapes built in the current stage, by name, size (its bits) and detail.
struct BuiltShapes {
  using Key = std::tuple<std::string, std::uint32_t, std::uint32_t, std::uint32_t, int>;
  std::map<Key, Ref<Mesh>> meshes;
};

}  // namespace

void MeshFilter::EngineAwake() {
  // A mesh given outright (or shared by a clone) wins over the shape.
  if (mesh.IsSet() || shape.empty()) return;
  Ref<Mesh>& built = Engine::Current()
                         .Service<BuiltShapes>()
                         .meshes[{shape, FloatBits(size.x), FloatBits(size.y), FloatBits(size.z), segments}];
  // One of an earlier stage that is still alive stays with the objects that have it.
  const Mesh* current = built.Get();
  if (current == nullptr || current->StageSerial() != ObjectRegistry::Instance().CurrentStageSerial())
    built = BuildShape(shape, size, segments);
  if (built.IsSet()) mesh = built;
}

// Stage loads bring their objects to life by activating them.
void MeshFilter::EngineActiveChanged() {
  if (GetSceneObject()->ActiveInHierarchy()) EngineAwake();
}

}  // namespace platform
