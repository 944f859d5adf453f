/*
 * Connects the render classes to the engine: RegisterRender adds their types, the loaders that
 * turn asset files into objects, the cloners that copy such objects, and the hook that draws each
 * frame. The loaders and cloners are plain functions chosen by type, which is why the cloners can
 * cast their argument without checking it. A null result from a loader or cloner means failure.
 */
#include "platform/render/render_module.h"

#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/png.h"
#include "platform/render/render_target.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"

#include <algorithm>

namespace platform {

namespace {

std::shared_ptr<Object> LoadTexture(const std::filesystem::path& file, std::string_view) {
  Texture2D* texture = LoadPNG(file);
  // The null test must come first, as shared_from_this needs a live object.
  return texture == nullptr ? nullptr : texture->shared_from_this();
}

// A sprite resource is the whole texture of the same path, pivot in the middle.
std::shared_ptr<Object> LoadSprite(const std::filesystem::path&, std::string_view resourcePath) {
  // Asks by resource path, not by file, so the texture comes through Resources and its own loader.
  Texture2D* texture = Resources::Current().Load<Texture2D>(resourcePath);
  if (texture == nullptr) return nullptr;
  const Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  Sprite* sprite = Sprite::Create(texture, whole);
  return sprite == nullptr ? nullptr : sprite->shared_from_this();
}

// Material assets: a ".material.json" file holding the fields of Material::Transfer.
std::shared_ptr<Object> LoadMaterial(const std::filesystem::path& file, std::string_view) {
  return ReadAssetObject<Material>(file);
}

// A copy of a texture has pixels of its own.
Object* CloneTexture(const Object& original) {
  const auto& source = static_cast<const Texture2D&>(original);
  // Size, format and mipmap setting must all match the source: the raw bytes are copied below with
  // no length check.
  auto* copy = New<Texture2D>(source.Width(), source.Height(), source.Format(), source.HasMipmaps());
  copy->SetName(source.Name());
  copy->SetWrapMode(source.WrapMode());
  copy->SetFilter(source.Filter());
  const auto pixels = source.RawData();
  std::copy(pixels.begin(), pixels.end(), copy->RawDataMutable().begin());
  // Comes after the copy, so that it applies the copied pixels and not the new texture's initial
  // ones.
  copy->Apply();
  return copy;
}

// A copy of a sprite shows the same texture.
Object* CloneSprite(const Object& original) {
  const auto& source = static_cast<const Sprite&>(original);
  Sprite* copy = Sprite::Create(source.GetTexture(), source.GetRect(), source.Pivot(), source.PixelsPerUnit());
  if (copy != nullptr) copy->SetName(source.Name());
  return copy;
}

// A copy of a material has settings of its own.
Object* CloneMaterial(const Object& original) { return Material::CopyOf(static_cast<const Material&>(original)); }

}  // namespace

void RegisterRender(Engine& engine) {
  // When BeginModule returns false, nothing below is registered.
  if (!engine.BeginModule("render", {"scene"})) return;
  TypeRegistry& types = engine.Types();
  types.Add<Texture2D, Sprite, Material, Mesh, MeshFilter, Renderer, MeshRenderer, SpriteRenderer, Camera,
            RenderTarget>();
  Resources& resources = engine.GetResources();
  resources.AddLoader({&Texture2D::StaticType(), {".png"}, LoadTexture});
  // Shares \".png\" with the texture loader; the requested type tells the two apart.
  resources.AddLoader({&Sprite::StaticType(), {".png"}, LoadSprite});
  resources.AddLoader({&Material::StaticType(), {".material.json"}, LoadMaterial});
  types.AddAssetCloner(Texture2D::StaticType(), CloneTexture);
  types.AddAssetCloner(Sprite::StaticType(), CloneSprite);
  types.AddAssetCloner(Material::StaticType(), CloneMaterial);
  engine.AddFrameHook(FramePhase::Render, [] { Graphics::RenderFrame(); });
}

}  // namespace platform
