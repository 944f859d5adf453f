#include "platform/render/material.h"

#include "platform/base/log.h"
#include "platform/base/object_registry.h"
#include "platform/scene/resources.h"
#include "platform/storage/storage.h"

#include <array>
#include <utility>
#include <vector>

namespace platform {

LIPSTICK_REGISTER(Material, "Material");

namespace {

constexpr const char* kColorProperty = "_Color";
constexpr const char* kMainTextureProperty = "_MainTex";

// Transfer searches this table by kind to write and by name to read, so a new ShaderKind needs a
// row here or it is written with an empty name.
constexpr std::array<std::pair<ShaderKind, const char*>, 3> kShaderNames{{
    {ShaderKind::Lit, "Lit"},
    {ShaderKind::Unlit, "Unlit"},
    {ShaderKind::Transparent, "Transparent"},
}};

// A named float of a material as a file lists it: {"name": "_Glossiness", "value": 0.5}.
struct FloatProperty {
  std::string name;
  float value = 0;
  void Transfer(FieldTransfer& t) {
    t.Field("name", name);
    t.Field("value", value);
  }
};

}  // namespace

Material* Material::Create(ShaderKind shader, Color color) {
  auto* material = New<Material>();
  material->shader_ = shader;
  material->color_ = color;
  return material;
}

// The copy shares the source's texture but gets its own property maps. Fields are listed by hand,
// so one added to the class must be added here too.
Material* Material::CopyOf(const Material& source) {
  auto* copy = New<Material>();
  copy->SetName(source.Name());
  copy->shader_ = source.shader_;
  copy->color_ = source.color_;
  copy->mainTexture_ = source.mainTexture_;
  copy->textureScale_ = source.textureScale_;
  copy->textureOffset_ = source.textureOffset_;
  copy->floats_ = source.floats_;
  copy->colors_ = source.colors_;
  return copy;
}

float Material::GetFloat(const std::string& name) const {
  const auto it = floats_.find(name);
  // An unset float reads as 0, the same as one set to 0; HasProperty tells them apart.
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& name, float value) { floats_[name] = value; }

Color Material::GetColor(const std::string& name) const {
  if (name == kColorProperty) return color_;
  const auto it = colors_.find(name);
  return it == colors_.end() ? Color::Clear() : it->second;
}

void Material::SetColor(const std::string& name, Color value) {
  if (name == kColorProperty) {
    color_ = value;
  } else {
    colors_[name] = value;
  }
}

bool Material::HasProperty(const std::string& name) const {
  // The two built-in names count as present even when no main texture is set.
  return name == kColorProperty || name == kMainTextureProperty || floats_.contains(name) || colors_.contains(name);
}

void Material::Transfer(FieldTransfer& t) {
  std::string shaderName;
  for (const auto& [kind, name] : kShaderNames)
    if (kind == shader_) shaderName = name;
  t.Field("shader", shaderName);
  if (t.Reading()) {
    bool known = false;
    for (const auto& [kind, name] : kShaderNames)
      if (shaderName == name) shader_ = kind, known = true;
    // An unknown name is reported and leaves the shader as it was.
    if (!known)
      t.Report(LogLevel::Error, "shader", fmt::format("unknown shader '{}' (Lit, Unlit or Transparent)", shaderName));
  }
  t.Field("color", color_);
  t.Field("mainTexture", mainTexture_);
  t.Field("textureScale", textureScale_);
  t.Field("textureOffset", textureOffset_);
  std::vector<FloatProperty> floats;
  for (const auto& [name, value] : floats_) floats.push_back({name, value});
  t.Field("floats", floats);
  // Reading merges into the map: floats the file does not list keep their values, and of two
  // entries with the same name the later wins.
  if (t.Reading())
    for (const FloatProperty& property : floats) floats_[property.name] = property.value;
}

}  // namespace platform
