// The demo's contact sheet: every level's result photo side by side, each
// above its level, the target and mixed swatches and the score.
#pragma once

#include "platform/base/math.h"

#include <vector>

namespace platform {
class Texture2D;
}

namespace app {

struct ContactEntry {
  int level = 0;  // 1-based
  platform::Color32 target;
  platform::Color32 mixed;
  int score = 0;
  bool won = false;
  const platform::Texture2D* photo = nullptr;  // may be missing
};

// A new RGBA texture (the caller owns it); texts in the UI's font.
platform::Texture2D* MakeContactSheet(const std::vector<ContactEntry>& entries);

}  // namespace app
