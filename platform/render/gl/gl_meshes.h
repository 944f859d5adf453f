// Meshes on the GPU: one vertex array per mesh, uploaded again when the
// mesh's revision changes and freed once the mesh is destroyed.
#pragma once

#include "platform/base/math.h"
#include "platform/base/object.h"
#include "platform/render/gl/gl_api.h"

#include <cstdint>
#include <span>
#include <unordered_map>

namespace platform {
class Mesh;
}

namespace platform::gl {

struct GpuMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  std::uint64_t revision = 0;

  // Replaces the buffers' contents; a triangle list naming a vertex that is
  // not there leaves the mesh empty (nothing is drawn) and gives false.
  bool Upload(std::span<const Vector3> positions, std::span<const Vector3> normals, std::span<const Vector2> uv,
              std::span<const std::uint32_t> triangles);
  void Draw() const;
  void Free();
};

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The mesh on the GPU, uploaded if it changed.
  const GpuMesh& Get(const Mesh& mesh);
  // Frees the buffers of meshes that have been destroyed.
  void Sweep();

 private:
  struct Entry {
    RefBase mesh;
    GpuMesh gpu;
  };
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace platform::gl
