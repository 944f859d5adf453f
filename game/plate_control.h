// The plate of a level: it resets the level's colour state (kept in the
// engine's GameState, so that every tool reads and writes it without a
// reference to the plate) and computes the match score. A stage has one; the
// start of a second one is an error that keeps the first one's target and mix.
#pragma once

#include "platform/scene/scene.h"

class PlateControl : public platform::Behaviour {
  LIPSTICK_OBJECT(PlateControl, platform::Behaviour)

 public:
  // The target colour of this stage's level, set in the editor.
  platform::Color32 m_needColorThisLevel{255, 255, 255, 255};

  // The mixed colour on the plate.
  static platform::Color32 oldColor();
  static void oldColor(platform::Color32 value);
  // The target colour of the current level.
  static platform::Color32 needColor();

  // The plate counts as empty while r, g and b are all 255, whatever alpha.
  static bool IsEmpty();
  // The colour painted now by a tool of colour `color` at `proportion`: the
  // colour itself on an empty plate, else its blend into the mixed colour.
  static platform::Color32 StrokeColor(platform::Color32 color, float proportion);
  // Stores the stroke colour as the mixed colour.
  static void CommitMix(platform::Color32 color, float proportion);
  // 0..99: the match score of the mixed colour against the target (MixRules::Score).
  static int PercentageCompletion();
  // The empty plate, as every level starts.
  static void ResetColors(platform::Color32 target);

  void Start() override;
  void Transfer(platform::FieldTransfer& t) override;
};
