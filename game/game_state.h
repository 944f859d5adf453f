// What the game keeps from one stage to the next: the current level and its
// label, the plate's mixed and target colours, the drags begun on any tool,
// the tool held now and the levels finished. One per engine, made on first use and gone with
// it, so that two engines in one process, or tests in any order, never see
// each other's; a program has one engine, so for a player it lasts the run
// and starts afresh at the next launch.
#pragma once

#include "platform/base/math.h"
#include "platform/base/object.h"

class LevelUI;
class PlateControl;

struct GameState {
  // The current level, 0-based (0..6); 0 when the engine starts.
  int level = 0;
  // The label of the current stage; set when it starts, never cleared.
  platform::Ref<LevelUI> levelUI;
  // The mixed colour on the plate and the target colour of the level.
  platform::Color32 mixed{255, 255, 255, 0};
  platform::Color32 target{255, 255, 255, 255};
  // The plate whose start set the colours; a second one in the stage leaves
  // them alone.
  platform::Ref<PlateControl> colourOwner;
  // Drags begun on any tool (a hint waits for one).
  int dragsBegun = 0;
  // The tool the player holds now, if any (a lipstick or a brush pot).
  platform::Ref<platform::Object> heldTool;
  // Levels finished, won or lost.
  int finishedLevels = 0;
  // The player asked for no ads (`--no-ads`): neither banner nor interstitials.
  bool noAds = false;

  // The running engine's.
  static GameState& Current();
};
