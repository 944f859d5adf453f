/*
 * Shows the level number and gives the rest of the game static access to it. The number lives in
 * GameState, not in the label, and Update writes it out afresh, so SetLevel has no label to
 * notify.
 */
#include "game/level_ui.h"

#include "game/game_state.h"

#include "libs/core/debug/fps_hud.h"

#include "platform/ui/ui.h"

#include <string>

LIPSTICK_REGISTER(LevelUI, "LevelUI");

int LevelUI::Level() { return GameState::Current().level; }
void LevelUI::SetLevel(int level) { GameState::Current().level = level; }
platform::Ref<LevelUI> LevelUI::Current() { return GameState::Current().levelUI; }

void LevelUI::Start() {
  // The latest label to start replaces the one of the stage before.
  GameState::Current().levelUI = this;
  if (!levelNum_Text) platform::LogMissing(*this, "levelNum_Text", "not set; the level is not shown");
  // The frame-rate display of the debug settings goes on the level's canvas.
  Brenn::Core::FpsHud::AddTo(GetComponentInParent<platform::Canvas>());
}

void LevelUI::Update() {
  if (levelNum_Text) levelNum_Text->SetText("LEVEL" + std::to_string(Level() + 1));
}

void LevelUI::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("levelNum_Text", levelNum_Text);
}
