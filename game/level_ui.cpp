#include "game/level_ui.h"

#include "libs/core/debug/fps_hud.h"

#include "platform/ui/ui.h"

#include <string>

LIPSTICK_REGISTER(LevelUI, "LevelUI");

void LevelUI::Start() {
  s_levelUI = this;
  if (!levelNum_Text) platform::LogMissing(*this, "levelNum_Text", "not set; the level is not shown");
  // The frame-rate display of the debug settings goes on the level's canvas.
  Brenn::Core::FpsHud::AddTo(GetComponentInParent<platform::Canvas>());
}

void LevelUI::Update() {
  if (levelNum_Text) levelNum_Text->SetText("LEVEL" + std::to_string(level + 1));
}

void LevelUI::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("levelNum_Text", levelNum_Text);
}
