#include "game/level_ui.h"

#include "core/debug/fps_hud.h"

#include "platform/ui/ui.h"

#include <string>

LIPSTICK_REGISTER(LevelUI, "LevelUI");

void LevelUI::Start() {
  s_levelUI = this;
  // The frame-rate display of the debug settings goes on the level's canvas.
  Brenn::Core::FpsHud::AddTo(GetComponentInParent<platform::Canvas>());
}

void LevelUI::Update() { levelNum_Text->SetText("LEVEL" + std::to_string(level + 1)); }

void LevelUI::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("levelNum_Text", levelNum_Text);
}
