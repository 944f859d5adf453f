/*
 * Keeps the mixed and target colours in GameState::Current(), so the static methods work without a
 * plate instance. StrokeColor only computes a colour from the current mix; CommitMix makes the
 * same calculation and stores it, so the next stroke blends into that result. Start claims the
 * colour state and resets it, or logs when another live plate holds it, and in both cases clamps
 * the wrap mode of the painted texture.
 */
#include "game/plate_control.h"

#include "game/game_state.h"
#include "game/mix_rules.h"

#include "platform/paint/paint.h"
#include "platform/render/texture.h"

#include <fmt/format.h>

LIPSTICK_REGISTER(PlateControl, "PlateControl");

platform::Color32 PlateControl::oldColor() { return GameState::Current().mixed; }
void PlateControl::oldColor(platform::Color32 value) { GameState::Current().mixed = value; }
platform::Color32 PlateControl::needColor() { return GameState::Current().target; }

bool PlateControl::IsEmpty() { return MixRules::IsEmpty(oldColor()); }

platform::Color32 PlateControl::StrokeColor(platform::Color32 color, float proportion) {
  return MixRules::Stroke(oldColor(), color, proportion);
}

void PlateControl::CommitMix(platform::Color32 color, float proportion) { oldColor(StrokeColor(color, proportion)); }

int PlateControl::PercentageCompletion() { return MixRules::Score(oldColor(), needColor()); }

void PlateControl::ResetColors(platform::Color32 target) {
  GameState& state = GameState::Current();
  state.mixed = {255, 255, 255, 0};
  state.target = target;
}

void PlateControl::Start() {
  platform::Ref<PlateControl>& owner = GameState::Current().colourOwner;
  // An owner that is no longer alive does not block: the next plate to start takes over and resets
  // both colours.
  if (owner.Alive() && owner.Get() != this) {
    platform::LogMissing(
        *this, "m_needColorThisLevel",
        fmt::format("the stage has another PlateControl, on '{}'; its target stays", owner->GetSceneObject()->Name()));
  } else {
    owner = this;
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
