// Copies of the render assets for InstantiateAsset: a texture with its own
// pixels, a sprite over the same texture, a material with its own settings.
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/clone.h"

#include <algorithm>

namespace platform {

namespace {

Object* CloneTexture(const Object& original) {
  const auto& source = static_cast<const Texture2D&>(original);
  auto* copy = New<Texture2D>(source.Width(), source.Height(), source.Format(), source.HasMipmaps());
  copy->SetName(source.Name());
  copy->SetWrapMode(source.WrapMode());
  copy->SetFilter(source.Filter());
  const auto pixels = source.RawData();
  std::copy(pixels.begin(), pixels.end(), copy->RawDataMutable().begin());
  copy->Apply();
  return copy;
}

Object* CloneSprite(const Object& original) {
  const auto& source = static_cast<const Sprite&>(original);
  Sprite* copy = Sprite::Create(source.GetTexture(), source.GetRect(), source.Pivot(), source.PixelsPerUnit());
  if (copy != nullptr) copy->SetName(source.Name());
  return copy;
}

Object* CloneMaterial(const Object& original) { return Material::CopyOf(static_cast<const Material&>(original)); }

const bool kRenderAssetCloners = [] {
  AddAssetCloner(Texture2D::StaticType(), CloneTexture);
  AddAssetCloner(Sprite::StaticType(), CloneSprite);
  AddAssetCloner(Material::StaticType(), CloneMaterial);
  return true;
}();

}  // namespace

}  // namespace platform
