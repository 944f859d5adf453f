// The rules of the mix, in one place: when a held tool's paint ticks come
// and what share of its colour each leaves, when a stroke commits its colour
// into the plate's mixed colour, the palette brush's stamps, and the match
// score. ToolControl, the palette brush (RayPoint) and PlateControl play by
// them, LevelSearch predicts by them, and the level generator
// (tools/make_levels.py) reads them from `lipstick check-levels --rules`.
//
// A stroke starts at a share of kStartProportion percent of its own colour;
// each paint tick that touches the plate takes one point off, down to
// kFloorProportion. On an empty plate any stroke puts its colour down. On a
// coloured plate a tool commits only below kCommitBelowProportion (so after
// kCommitTicks touching ticks), and the brush always commits, whatever its
// share.
#pragma once

#include "platform/base/math.h"

#include <algorithm>

namespace MixRules {

// A held tool's first paint tick after it is picked up, then one every
// kTickSeconds of scaled time.
inline constexpr float kFirstTickSeconds = 0.1f;
inline constexpr float kTickSeconds = 0.05f;
// The palette brush stamps to the same rhythm.
inline constexpr float kBrushFirstStampSeconds = kFirstTickSeconds;
inline constexpr float kBrushStampSeconds = kTickSeconds;

inline constexpr int kStartProportion = 100;
inline constexpr int kFloorProportion = 50;
inline constexpr int kCommitBelowProportion = 75;
// score = 99 - (|dr| + |dg| + |db|) * 100 / kScoreDivisor
inline constexpr int kScoreDivisor = 768;

// The touching ticks that bring a tool below the commit point, and to the floor.
inline constexpr int kCommitTicks = kStartProportion - kCommitBelowProportion + 1;
inline constexpr int kFloorTicks = kStartProportion - kFloorProportion;
// The highest share at which a tool commits on a coloured plate.
inline constexpr int kHighestCommitProportion = kCommitBelowProportion - 1;

// The share after `ticks` touching ticks (or brush stamps).
constexpr float ProportionAfter(int ticks) {
  return static_cast<float>(std::max(kFloorProportion, kStartProportion - std::max(0, ticks)));
}
// The share after one more touching tick.
constexpr float NextProportion(float proportion) {
  return proportion > static_cast<float>(kFloorProportion) ? proportion - 1 : proportion;
}

// The plate counts as empty while r, g and b are all 255, whatever alpha.
constexpr bool IsEmpty(platform::Color32 mixed) { return mixed.r == 255 && mixed.g == 255 && mixed.b == 255; }

// Whether a stroke at `proportion` commits its colour into `mixed`.
constexpr bool Commits(platform::Color32 mixed, bool isBrush, float proportion) {
  return isBrush || IsEmpty(mixed) || proportion < static_cast<float>(kCommitBelowProportion);
}

// The colour a stroke of `color` paints at `proportion` onto `mixed`: the
// colour itself on an empty plate, else its blend into the mixed colour.
platform::Color32 Stroke(platform::Color32 mixed, platform::Color32 color, float proportion);

// The mixed colour after the stroke ends: the stroke's colour if it
// commits, else the mixed colour as it was.
platform::Color32 Commit(platform::Color32 mixed, platform::Color32 color, bool isBrush, float proportion);

// 0..99: 99 minus the summed channel difference (r, g, b) scaled by 100/kScoreDivisor.
int Score(platform::Color32 mixed, platform::Color32 target);

}  // namespace MixRules
