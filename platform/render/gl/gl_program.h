// The shader program every draw uses: position, normal and texture
// coordinate in; texture x colour out, optionally lit by one directional
// light plus ambient (worked out per vertex). Unlit, transparent (unlit with
// blending), sprites, the overlay and copies are all this program with
// lighting off. It comes in two variants with the same uniforms: one samples
// the texture, the other (for draws without one) leaves the sampling out,
// which is most of a fragment's cost on a software renderer.
#pragma once

#include "platform/base/math.h"
#include "platform/render/gl/gl_api.h"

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

  // Compiles and links both variants, each shader after `header` (the
  // context's version line and precision); false with `error` set.
  bool Build(const char* header, std::string& error);
  // Makes the variant current that samples the texture, or the one that
  // does not; the setters below set the current one's uniforms.
  void Use(bool textured);

  // `model` gives the normal matrix; the texture unit is 0.
  void SetTransform(const Matrix4x4& modelViewProjection, const Matrix4x4& model) const;
  void SetColor(Color color) const;
  // uv' = uv * scale + offset.
  void SetUvTransform(Vector2 scale, Vector2 offset) const;
  void SetLit(bool lit) const;

 private:
  struct Variant {
    GLuint program = 0;
    GLint mvp = -1, normalMatrix = -1, color = -1, uvTransform = -1, lit = -1;
  };
  static bool BuildVariant(Variant& variant, const char* header, const char* fragmentSource, std::string& error);

  Variant textured_, plain_;
  const Variant* current_ = &textured_;
};

}  // namespace platform::gl
