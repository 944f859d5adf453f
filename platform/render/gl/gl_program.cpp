/*
 * Compiles and links the two shaders below and sets the uniforms they read. Build must succeed
 * first; it looks up the uniform locations and sets the light direction and texture unit, which
 * the setters leave alone. The setters write to whichever program is in use, so call Use before
 * them if another program may be current. Their values persist from draw to draw until set again.
 */
#include "platform/render/gl/gl_program.h"

namespace platform::gl {

namespace {

// The attribute locations must agree with the k...Attribute constants that the mesh upload uses.
constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModelViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vNormal;
out vec2 vUv;
void main() {
  gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
}
)";

// Light scales the colour but not alpha. Facing away gives 0.45, a diffuse of 0.5 gives 0.775, and
// facing the light gives 1.10, capped at 1. The normal is normalized here because interpolation
// and the normal matrix change its length.
constexpr const char* kFragmentSource = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform bool uLit;
uniform vec3 uLightDirection;
out vec4 fragColor;
void main() {
  vec4 color = texture(uTexture, vUv) * uColor;
  if (uLit) {
    float diffuse = max(dot(normalize(vNormal), uLightDirection), 0.0);
    color.rgb *= min(0.45 + 0.65 * diffuse, 1.0);
  }
  fragColor = color;
}
)";

// Towards the light, in world space: from above, a little left and in front
// of a camera that looks along +Z.
constexpr Vector3 kLightDirection{-0.3f, 0.8f, -0.5f};

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = log;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

DrawProgram::~DrawProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool DrawProgram::Build(std::string& error) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexSource, error);
  if (vertex == 0) return false;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentSource, error);
  if (fragment == 0) {
    glDeleteShader(vertex);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // The attached shaders are only marked for deletion here; GL frees them together with the
  // program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  // After a failed link program_ keeps its name, and the destructor deletes it.
  if (ok != GL_TRUE) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = log;
    return false;
  }
  mvp_ = glGetUniformLocation(program_, "uModelViewProjection");
  normalMatrix_ = glGetUniformLocation(program_, "uNormalMatrix");
  color_ = glGetUniformLocation(program_, "uColor");
  uvTransform_ = glGetUniformLocation(program_, "uUvTransform");
  lit_ = glGetUniformLocation(program_, "uLit");
  lightDirection_ = glGetUniformLocation(program_, "uLightDirection");
  texture_ = glGetUniformLocation(program_, "uTexture");
  // glUniform calls act on the current program, so it must be in use before the two values below
  // are set.
  glUseProgram(program_);
  // The shader uses this vector in a dot product without normalizing it, so it must have unit
  // length here.
  const Vector3 light = kLightDirection.Normalized();
  glUniform3f(lightDirection_, light.x, light.y, light.z);
  glUniform1i(texture_, 0);
  return true;
}

void DrawProgram::Use() const { glUseProgram(program_); }

void DrawProgram::SetTransform(const Matrix4x4& modelViewProjection, const Matrix4x4& model) const {
  glUniformMatrix4fv(mvp_, 1, GL_FALSE, modelViewProjection.m);
  // The inverse transpose keeps normals perpendicular under non-uniform scale.
  const Matrix4x4 normal = model.Inverse().Transpose();
  // GL reads the nine floats column by column, so the row index runs fastest. Taking only the
  // upper left 3x3 leaves out the model's translation, which must not affect directions.
  const float upperLeft[9] = {normal(0, 0), normal(1, 0), normal(2, 0), normal(0, 1), normal(1, 1),
                              normal(2, 1), normal(0, 2), normal(1, 2), normal(2, 2)};
  glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, upperLeft);
}

void DrawProgram::SetColor(Color color) const { glUniform4f(color_, color.r, color.g, color.b, color.a); }

// With scale (0.5, 0.5) and offset (0.5, 0), the corner (1, 1) samples at (1, 0.5).
void DrawProgram::SetUvTransform(Vector2 scale, Vector2 offset) const {
  glUniform4f(uvTransform_, scale.x, scale.y, offset.x, offset.y);
}

void DrawProgram::SetLit(bool lit) const { glUniform1i(lit_, lit ? 1 : 0); }

}  // namespace platform::gl
