#include "game/plate_control.h"

#include "game/color_blend.h"

#include "platform/paint/paint.h"
#include "platform/render/texture.h"

#include <fmt/format.h>

#include <cstdlib>

LIPSTICK_REGISTER(PlateControl, "PlateControl");

platform::Color32 PlateControl::StrokeColor(platform::Color32 color, float proportion) {
  return IsEmpty() ? color : ColorBlend::Blend(color, m_oldColor, proportion);
}

void PlateControl::CommitMix(platform::Color32 color, float proportion) { m_oldColor = StrokeColor(color, proportion); }

int PlateControl::PercentageCompletion() {
  const int s = std::abs(m_oldColor.r - m_needColor.r) + std::abs(m_oldColor.g - m_needColor.g) +
                std::abs(m_oldColor.b - m_needColor.b);
  return 99 - (s * 100) / 768;
}

void PlateControl::ResetColors(platform::Color32 target) {
  m_oldColor = {255, 255, 255, 0};
  m_needColor = target;
}

void PlateControl::Start() {
  if (s_colourOwner.Alive() && s_colourOwner.Get() != this) {
    platform::LogMissing(*this, "m_needColorThisLevel",
                         fmt::format("the stage has another PlateControl, on '{}'; its target stays",
                                     s_colourOwner->GetSceneObject()->Name()));
  } else {
    s_colourOwner = this;
    ResetColors(m_needColorThisLevel);
  }
  // Paint that reaches past an edge of the plate stops there instead of
  // coming back in at the opposite edge.
  if (auto* surface = GetComponent<platform::Paintable>())
    if (platform::Texture2D* painted = surface->PaintTexture()) painted->SetWrapMode(platform::TextureWrapMode::Clamp);
}

void PlateControl::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("m_needColorThisLevel", m_needColorThisLevel);
}
