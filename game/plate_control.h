// The plate of a level: it holds the level's colour state, process-wide so
// that every tool reads and writes it without a reference to the plate, and
// computes the match score. A stage has one; the start of a second one is an
// error that keeps the first one's target and mix.
#pragma once

#include "platform/scene/scene.h"

class PlateControl : public platform::Behaviour {
  LIPSTICK_OBJECT(PlateControl, platform::Behaviour)

 public:
  // The target colour of this stage's level, set in the editor.
  platform::Color32 m_needColorThisLevel{255, 255, 255, 255};

  // The mixed colour on the plate.
  static platform::Color32 oldColor() { return m_oldColor; }
  static void oldColor(platform::Color32 value) { m_oldColor = value; }
  // The target colour of the current level.
  static platform::Color32 needColor() { return m_needColor; }

  // The plate counts as empty while r, g and b are all 255, whatever alpha.
  static bool IsEmpty() { return (m_oldColor.Packed() & 0x00FFFFFFu) == 0x00FFFFFFu; }
  // The colour painted now by a tool of colour `color` at `proportion`: the
  // colour itself on an empty plate, else its blend into the mixed colour.
  static platform::Color32 StrokeColor(platform::Color32 color, float proportion);
  // Stores the stroke colour as the mixed colour.
  static void CommitMix(platform::Color32 color, float proportion);
  // 0..99: 99 minus the summed channel difference (r, g, b) scaled by 100/768.
  static int PercentageCompletion();
  // The empty plate, as every level starts.
  static void ResetColors(platform::Color32 target);

  void Start() override;
  void Transfer(platform::FieldTransfer& t) override;

 private:
  static inline platform::Color32 m_oldColor{255, 255, 255, 0};
  static inline platform::Color32 m_needColor{255, 255, 255, 255};
  // The plate whose start set the colour state; a second one in the stage
  // leaves it alone.
  static inline platform::Ref<PlateControl> s_colourOwner;
};
