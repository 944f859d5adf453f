// The level label: holds the current level (process-wide, so it survives
// stage loads) and shows it as "LEVEL1" to "LEVEL7".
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
  // The current level, 0-based (0..6); 0 when the process starts.
  static inline int level = 0;
  // The label of the current stage; set when it starts, never cleared.
  static inline platform::Ref<LevelUI> s_levelUI;

  platform::Ref<platform::Text> levelNum_Text;

  void Start() override;
  void Update() override;
  void Transfer(platform::FieldTransfer& t) override;
};
