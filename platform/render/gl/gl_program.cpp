#include "platform/render/gl/gl_program.h"

namespace platform::gl {

namespace {

// One source per shader for OpenGL 3.3 core and OpenGL ES 3.0 alike: the
// device's header (ContextVersion::ShaderHeader) goes in front.
//
// Lighting is worked out at the vertices (Gouraud): one diffuse light over
// smooth, finely divided meshes looks the same as per fragment at the sizes
// the game draws them, and the fragments, which a software renderer pays for
// one by one, only sample and multiply.
constexpr const char* kVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModelViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
uniform bool uLit;
uniform vec3 uLightDirection;
out float vLight;
out vec2 vUv;
void main() {
  gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
  vLight = 1.0;
  if (uLit) {
    float diffuse = max(dot(normalize(uNormalMatrix * aNormal), uLightDirection), 0.0);
    vLight = min(0.45 + 0.65 * diffuse, 1.0);
  }
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
}
)";

constexpr const char* kTexturedSource = R"(
in float vLight;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  vec4 color = texture(uTexture, vUv) * uColor;
  fragColor = vec4(color.rgb * vLight, color.a);
}
)";

constexpr const char* kPlainSource = R"(
in float vLight;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = vec4(uColor.rgb * vLight, uColor.a);
}
)";

// Towards the light, in world space: from above, a little left and in front
// of a camera that looks along +Z.
constexpr Vector3 kLightDirection{-0.3f, 0.8f, -0.5f};

// The header (version line and precision) goes first, then the source.
GLuint Compile(GLenum kind, const char* header, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const char* parts[] = {header, source};
  glShaderSource(shader, 2, parts, nullptr);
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
  for (const Variant* variant : {&textured_, &plain_})
    if (variant->program != 0) glDeleteProgram(variant->program);
}

bool DrawProgram::Build(const char* header, std::string& error) {
  return BuildVariant(textured_, header, kTexturedSource, error) && BuildVariant(plain_, header, kPlainSource, error);
}

bool DrawProgram::BuildVariant(Variant& variant, const char* header, const char* fragmentSource, std::string& error) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, header, kVertexSource, error);
  if (vertex == 0) return false;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, header, fragmentSource, error);
  if (fragment == 0) {
    glDeleteShader(vertex);
    return false;
  }
  const GLuint program = variant.program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = log;
    return false;
  }
  variant.mvp = glGetUniformLocation(program, "uModelViewProjection");
  variant.normalMatrix = glGetUniformLocation(program, "uNormalMatrix");
  variant.color = glGetUniformLocation(program, "uColor");
  variant.uvTransform = glGetUniformLocation(program, "uUvTransform");
  variant.lit = glGetUniformLocation(program, "uLit");
  glUseProgram(program);
  const Vector3 light = kLightDirection.Normalized();
  glUniform3f(glGetUniformLocation(program, "uLightDirection"), light.x, light.y, light.z);
  glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
  return true;
}

void DrawProgram::Use(bool textured) {
  current_ = textured ? &textured_ : &plain_;
  glUseProgram(current_->program);
}

void DrawProgram::SetTransform(const Matrix4x4& modelViewProjection, const Matrix4x4& model) const {
  glUniformMatrix4fv(current_->mvp, 1, GL_FALSE, modelViewProjection.m);
  // The inverse transpose keeps normals perpendicular under non-uniform scale.
  const Matrix4x4 normal = model.Inverse().Transpose();
  const float upperLeft[9] = {normal(0, 0), normal(1, 0), normal(2, 0), normal(0, 1), normal(1, 1),
                              normal(2, 1), normal(0, 2), normal(1, 2), normal(2, 2)};
  glUniformMatrix3fv(current_->normalMatrix, 1, GL_FALSE, upperLeft);
}

void DrawProgram::SetColor(Color color) const { glUniform4f(current_->color, color.r, color.g, color.b, color.a); }

void DrawProgram::SetUvTransform(Vector2 scale, Vector2 offset) const {
  glUniform4f(current_->uvTransform, scale.x, scale.y, offset.x, offset.y);
}

void DrawProgram::SetLit(bool lit) const { glUniform1i(current_->lit, lit ? 1 : 0); }

}  // namespace platform::gl
