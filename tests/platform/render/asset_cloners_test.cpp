// Copies of render assets through InstantiateAsset: each is independent of
// its original where it holds data of its own.
#include "support/engine_fixture.h"

#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/clone.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Copies a texture, a sprite and a material with InstantiateAsset and checks that the settings
// come along. Changing the pixels or colour of a copy must leave the original alone, while a
// copied sprite goes on using the same texture object. The constructor calls Engine() before the
// test creates assets.
class AssetClonersTest : public testing_support::EngineTest {
 protected:
  AssetClonersTest() { Engine(); }
};

TEST_F(AssetClonersTest, TextureSpriteAndMaterialCopiesAreIndependent) {
  auto* texture = New<Texture2D>(3, 2, TextureFormat::RGB24);
  texture->SetName("swatch");
  texture->SetWrapMode(TextureWrapMode::Clamp);
  // The colour is opaque because RGB24 has no alpha channel to keep another value in.
  texture->SetPixel32(2, 1, Color32{10, 20, 30, 255});
  texture->Apply();
  Texture2D* copy = InstantiateAsset(texture);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, texture);
  EXPECT_EQ(copy->Name(), "swatch");
  EXPECT_EQ(copy->Width(), 3);
  EXPECT_EQ(copy->Format(), TextureFormat::RGB24);
  EXPECT_EQ(copy->WrapMode(), TextureWrapMode::Clamp);
  EXPECT_EQ(copy->GetPixel32(2, 1), (Color32{10, 20, 30, 255}));
  // Writes to the copy and reads the original, which would show the new colour if the two shared
  // pixels.
  copy->SetPixel32(2, 1, Color32{1, 1, 1, 255});
  EXPECT_EQ(texture->GetPixel32(2, 1), (Color32{10, 20, 30, 255}));

  Sprite* sprite = Sprite::Create(texture, Rect{1, 0, 2, 2}, Vector2{0, 0}, 50);
  Sprite* spriteCopy = InstantiateAsset(sprite);
  ASSERT_NE(spriteCopy, nullptr);
  EXPECT_NE(spriteCopy, sprite);
  EXPECT_EQ(spriteCopy->GetTexture(), texture);
  EXPECT_EQ(spriteCopy->GetRect(), (Rect{1, 0, 2, 2}));
  EXPECT_EQ(spriteCopy->PixelsPerUnit(), 50.0f);

  Material* material = Material::Create(ShaderKind::Unlit, Color::White());
  // Set before copying, so the copy has to carry the value over.
  material->SetFloat("_Glow", 2);
  Material* materialCopy = InstantiateAsset(material);
  ASSERT_NE(materialCopy, nullptr);
  materialCopy->SetColor(Color{1, 0, 0, 1});
  EXPECT_EQ(material->GetColor(), Color::White());
  EXPECT_EQ(materialCopy->GetFloat("_Glow"), 2.0f);
  EXPECT_EQ(materialCopy->Shader(), ShaderKind::Unlit);
}

}  // namespace
