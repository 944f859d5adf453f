// The level label: shows the current level (kept in the engine's GameState,
// so it survives stage loads) as "LEVEL1" to "LEVEL7".
#pragma once

#include "platform/scene/scene.h"

namespace platform {
class Text;
}

class LevelUI : public platform::Behaviour {
  LIPSTICK_OBJECT(LevelUI, platform::Behaviour)

 public:
  // The levels, one stage each at build indices 0..6; after the last the first follows.
  static constexpr int kLevelCount = 7;
  // The current level, 0-based (0..6); 0 when the engine starts.
  static int Level();
  static void SetLevel(int level);
  // The label of the current stage; set when it starts, never cleared.
  static platform::Ref<LevelUI> Current();

  platform::Ref<platform::Text> levelNum_Text;

  void Start() override;
  void Update() override;
  void Transfer(platform::FieldTransfer& t) override;
};
