// The one shader program every draw uses: position, normal and texture
// coordinate in; texture x colour out, optionally lit by one directional
// light plus ambient. Unlit, transparent (unlit with blending), sprites, the
// overlay and copies are all this program with lighting off.
#pragma once

#include "platform/base/math.h"

#include <epoxy/gl.h>

#include <string>

namespace platform::gl {

// Vertex attribute locations shared with the mesh uploads.
inline constexpr GLuint kPositionAttribute = 0;
inline constexpr GLuint kNormalAttribute = 1;
inline constexpr GLuint kUvAttribute = 2;

class DrawProgram {
 public:
  DrawProgram() = default;
  ~DrawProgram();
  DrawProgram(const DrawProgram&) = delete;
  DrawProgram& operator=(const DrawProgram&) = delete;

  // Compiles and links; false with `error` set.
  bool Build(std::string& error);
  void Use() const;

  // `model` gives the normal matrix; the texture unit is 0.
  void SetTransform(const Matrix4x4& modelViewProjection, const Matrix4x4& model) const;
  void SetColor(Color color) const;
  // uv' = uv * scale + offset.
  void SetUvTransform(Vector2 scale, Vector2 offset) const;
  void SetLit(bool lit) const;

 private:
  GLuint program_ = 0;
  GLint mvp_ = -1, normalMatrix_ = -1, color_ = -1, uvTransform_ = -1, lit_ = -1, lightDirection_ = -1, texture_ = -1;
};

}  // namespace platform::gl
