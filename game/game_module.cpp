/*
 * Adds the game's component types to the engine's type registry in a single call. A new component
 * that stages are to name needs its header included here and its class added to the list.
 */
#include "game/game_module.h"

#include "game/auto_rotate.h"
#include "game/button_all.h"
#include "game/game_control.h"
#include "game/language_switch.h"
#include "game/level_ui.h"
#include "game/palette_brush_control.h"
#include "game/plate_control.h"
#include "game/play_feedback.h"
#include "game/ray_point.h"
#include "game/ray_point_surface.h"
#include "game/screenshot.h"
#include "game/settlement.h"
#include "game/smear_event.h"
#include "game/stroke_feedback.h"
#include "game/test_memory.h"
#include "game/tool_control.h"
#include "platform/scene/engine.h"

void RegisterGame(platform::Engine& engine) {
  // When the engine declines to begin the module, no type is added and the caller is not told.
  if (!engine.BeginModule("Game", {"Brenn.Core", "Services", "Ferrano.Layout", "FerranoAds", "paint"})) return;
  engine.Types()
      .Add<GameControl, LevelUI, PlateControl, ToolControl, PaletteBrushControl, Settlement, SmearEvent, RayPoint,
           RayPointSurface, Screenshot, TestMemory, AutoRotate, ButtonAll, LanguageSwitch, MixSwatch, WinMark,
           FollowWorld, PhotoFrameFit, PressFeedback, DragHint, StrokeFeedback>();
}
