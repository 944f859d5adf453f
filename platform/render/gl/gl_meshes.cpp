/*
 * Packs a mesh's separate vertex lists into one interleaved buffer with an index buffer, and draws
 * them as triangles. MeshCache::Get finds the entry by mesh id and calls GpuMesh::Upload when the
 * entry is new or its revision differs. GpuMesh has no destructor, so the cache calls Free itself
 * before an entry goes away, with the GL context current.
 */
#include "platform/render/gl/gl_meshes.h"

#include "platform/base/log.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/mesh.h"

#include <algorithm>
#include <vector>

namespace platform::gl {

namespace {
// Interleaved position, normal and texture coordinate.
constexpr int kFloatsPerVertex = 8;
}  // namespace

bool GpuMesh::Upload(std::span<const Vector3> positions, std::span<const Vector3> normals, std::span<const Vector2> uv,
                     std::span<const std::uint32_t> triangles) {
  // The vertex array remembers the attribute layout and its index buffer, so this setup runs once
  // and later uploads replace only the contents. A vertex takes 32 bytes: position at 0, normal at
  // 12, texture coordinate at 24.
  if (vertexArray == 0) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kNormalAttribute);
    glVertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kUvAttribute);
    glVertexAttribPointer(kUvAttribute, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  }
  const bool indicesValid =
      std::all_of(triangles.begin(), triangles.end(), [&](std::uint32_t index) { return index < positions.size(); });
  // Normals and texture coordinates that do not match the vertex count read as zero.
  std::vector<float> interleaved(positions.size() * kFloatsPerVertex, 0.0f);
  for (size_t i = 0; i < positions.size(); ++i) {
    float* v = &interleaved[i * kFloatsPerVertex];
    v[0] = positions[i].x, v[1] = positions[i].y, v[2] = positions[i].z;
    if (i < normals.size()) v[3] = normals[i].x, v[4] = normals[i].y, v[5] = normals[i].z;
    if (i < uv.size()) v[6] = uv[i].x, v[7] = uv[i].y;
  }
  // The index buffer binding belongs to the vertex array, so this bind must come first; otherwise
  // the index upload below would write into another mesh's buffer.
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  // Drops an incomplete last triangle: 8 indices become 6.
  const size_t count = indicesValid ? triangles.size() - triangles.size() % 3 : 0;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(std::uint32_t)), triangles.data(),
               GL_STATIC_DRAW);
  indexCount = static_cast<GLsizei>(count);
  return indicesValid;
}

void GpuMesh::Draw() const {
  if (indexCount == 0) return;
  glBindVertexArray(vertexArray);
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

// Resetting the names to 0 makes a second call harmless and lets Upload create the objects afresh.
void GpuMesh::Free() {
  if (vertexArray == 0) return;
  glDeleteVertexArrays(1, &vertexArray);
  glDeleteBuffers(1, &vertexBuffer);
  glDeleteBuffers(1, &indexBuffer);
  *this = {};
}

MeshCache::~MeshCache() {
  for (auto& [id, entry] : entries_) entry.gpu.Free();
}

const GpuMesh& MeshCache::Get(const Mesh& mesh) {
  auto [it, added] = entries_.try_emplace(mesh.Id());
  Entry& entry = it->second;
  // A new entry starts at revision 0, which a mesh might also have, so `added` is tested as well.
  if (added || entry.gpu.revision != mesh.Revision()) {
    if (added) entry.mesh = RefBase(const_cast<Mesh*>(&mesh));
    if (!entry.gpu.Upload(mesh.vertices, mesh.normals, mesh.uv, mesh.triangles))
      Log::Error("Mesh '{}': a triangle names a vertex beyond the {} it has; it is not drawn", mesh.Name(),
                 mesh.vertices.size());
    // Stored even when the upload was refused, so a bad mesh is reported once per revision and not
    // on each Get.
    entry.gpu.revision = mesh.Revision();
  }
  return entry.gpu;
}

void MeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.Alive()) {
      ++it;
    } else {
      it->second.gpu.Free();
      it = entries_.erase(it);
    }
  }
}

}  // namespace platform::gl
