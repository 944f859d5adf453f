/*
 * Recolours one object without changing the material it had: the tint goes onto a new material,
 * which then replaces the old one on that renderer.
 */
#include "game/tinted_material.h"

#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"

#include <fmt/format.h>

void GiveTintedMaterial(const platform::Component& owner, std::string_view field, platform::SceneObject& target,
                        platform::Color color) {
  using namespace platform;
  auto* renderer = target.GetComponent<MeshRenderer>();
  if (renderer == nullptr) {
    LogMissing(owner, field, fmt::format("'{}' has no MeshRenderer to colour", target.Name()));
    return;
  }
  const Material* current = renderer->GetMaterial();
  if (current == nullptr)
    LogMissing(owner, field,
               fmt::format("the MeshRenderer of '{}' has no material; it gets a plain one", target.Name()));
  // Every call makes another material; a second call copies the one tinted before and overrides
  // its colour.
  Material* tinted = current != nullptr ? Material::CopyOf(*current) : Material::Create(ShaderKind::Lit);
  tinted->SetColor(color);
  renderer->SetMaterial(tinted);
}
