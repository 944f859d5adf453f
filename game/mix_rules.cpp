/*
 * Works out a stroke's colour, whether it stays in the mix, and the match score.
 */
#include "game/mix_rules.h"

#include "game/color_blend.h"

#include <cstdlib>

namespace MixRules {

platform::Color32 Stroke(platform::Color32 mixed, platform::Color32 color, float proportion) {
  return IsEmpty(mixed) ? color : ColorBlend::Blend(color, mixed, proportion);
}

platform::Color32 Commit(platform::Color32 mixed, platform::Color32 color, bool isBrush, float proportion) {
  return Commits(mixed, isBrush, proportion) ? Stroke(mixed, color, proportion) : mixed;
}

int Score(platform::Color32 mixed, platform::Color32 target) {
  const int distance = std::abs(mixed.r - target.r) + std::abs(mixed.g - target.g) + std::abs(mixed.b - target.b);
  // Integer division drops the fraction: a distance of 96 gives 9600 / 768 = 12, so 87; the
  // largest, 765, gives 99, so the score never falls below 0.
  return 99 - (distance * 100) / kScoreDivisor;
}

}  // namespace MixRules
