// Materials: a shader, a colour and a main texture, plus named float and
// colour properties (for animation curves). A copy is independent of its
// source.
#pragma once

#include "platform/base/field_transfer.h"
#include "platform/base/math.h"
#include "platform/base/object.h"
#include "platform/base/type_registry.h"
#include "platform/render/texture.h"

#include <map>
#include <string>

namespace platform {

enum class ShaderKind {
  Lit,          // one directional light plus ambient, texture × colour
  Unlit,        // texture × colour
  Transparent,  // unlit, alpha blended
};

class Material final : public Object {
  LIPSTICK_OBJECT(Material, Object)

 public:
  Material() = default;
  static Material* Create(ShaderKind shader = ShaderKind::Lit, Color color = Color::White());
  // A new material with the same shader, colour, texture and properties.
  static Material* CopyOf(const Material& source);

  ShaderKind Shader() const { return shader_; }
  void SetShader(ShaderKind shader) { shader_ = shader; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  Texture2D* MainTexture() const { return mainTexture_.Get(); }
  void SetMainTexture(Texture2D* texture) { mainTexture_ = texture; }
  Vector2 MainTextureScale() const { return textureScale_; }
  void SetMainTextureScale(Vector2 scale) { textureScale_ = scale; }
  Vector2 MainTextureOffset() const { return textureOffset_; }
  void SetMainTextureOffset(Vector2 offset) { textureOffset_ = offset; }

  // Named properties; "_Color" is the colour itself.
  float GetFloat(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  Color GetColor(const std::string& name) const;
  void SetColor(const std::string& name, Color value);
  bool HasProperty(const std::string& name) const;

  // Stage files and material assets: "shader" ("Lit", "Unlit",
  // "Transparent"), "color", "mainTexture", "floats".
  void Transfer(FieldTransfer& t);

 private:
  ShaderKind shader_ = ShaderKind::Lit;
  Color color_ = Color::White();
  Ref<Texture2D> mainTexture_;
  Vector2 textureScale_{1, 1};
  Vector2 textureOffset_{0, 0};
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
};

}  // namespace platform
