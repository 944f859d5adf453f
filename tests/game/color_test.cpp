// The blend, the empty-plate rule and the match score.
#include "game/color_blend.h"
#include "game/level_ui.h"
#include "game/plate_control.h"
#include "support/engine_fixture.h"

#include "platform/scene/stages.h"

#include <gtest/gtest.h>

using platform::Color32;

namespace {

// One row of the blend table: `a` is mixed into `b` at `proportion` percent, so at 100 nothing of
// `b` is left.
struct BlendCase {
  Color32 a, b;
  float proportion;
  Color32 expected;
};

TEST(ColorBlend, MixesAndBrightens) {
  // The numbers fit a mix that drops its fraction before it is brightened by 1.2: red 255 at 50
  // gives 127, then 152.4, kept as 152, where one rounding at the end would give 153. A channel
  // past 255 stops there (220 becomes 264, so 255), and the result is opaque even when both inputs
  // have alpha 0.
  const BlendCase cases[] = {
      {{100, 150, 200, 255}, {0, 0, 0, 255}, 100, {120, 180, 240, 255}},
      {{100, 150, 200, 255}, {9, 99, 199, 7}, 100, {120, 180, 240, 255}},
      {{255, 0, 0, 255}, {0, 0, 255, 255}, 50, {152, 0, 152, 255}},
      {{200, 40, 60, 255}, {90, 20, 30, 255}, 74, {205, 40, 62, 255}},
      {{220, 220, 220, 255}, {1, 2, 3, 4}, 100, {255, 255, 255, 255}},
      {{10, 20, 30, 0}, {10, 20, 30, 0}, 50, {12, 24, 36, 255}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ColorBlend::Blend(c.a, c.b, c.proportion), c.expected)
        << c.a << " into " << c.b << " at " << c.proportion;
}

// The colour state lives in the engine's game state.
class PlateColors : public testing_support::EngineTest {
 protected:
  // Makes the engine before the test body, since the bodies touch PlateControl's static colours at
  // once.
  PlateColors() { Engine(); }
};

TEST_F(PlateColors, TheEmptyPlateRuleLooksAtRgbOnly) {
  const std::pair<Color32, bool> cases[] = {
      {{255, 255, 255, 0}, true}, {{255, 255, 255, 255}, true}, {{255, 255, 254, 0}, false}, {{0, 0, 0, 0}, false}};
  for (const auto& [color, empty] : cases) {
    PlateControl::oldColor(color);
    EXPECT_EQ(PlateControl::IsEmpty(), empty) << color;
  }
}

TEST_F(PlateColors, AFirstCommitReplacesTheEmptyPlateAndLaterOnesBlend) {
  // ResetColors sets the target and also empties the plate, which the first commit below relies
  // on.
  PlateControl::ResetColors({0, 0, 0, 255});
  PlateControl::CommitMix({10, 20, 30, 40}, 99);
  EXPECT_EQ(PlateControl::oldColor(), (Color32{10, 20, 30, 40})) << "stored as is, alpha included, not brightened";
  PlateControl::CommitMix({200, 40, 60, 255}, 100);
  EXPECT_EQ(PlateControl::oldColor(), (Color32{240, 48, 72, 255}));
  // A blend that saturates to white leaves an empty plate again.
  PlateControl::CommitMix({220, 220, 220, 255}, 100);
  EXPECT_TRUE(PlateControl::IsEmpty());
  PlateControl::CommitMix({1, 2, 3, 4}, 60);
  EXPECT_EQ(PlateControl::oldColor(), (Color32{1, 2, 3, 4}));
}

TEST_F(PlateColors, TheMatchScoreRunsFrom0To99) {
  struct Case {
    Color32 mixed, target;
    int score;
  };
  // An exact match scores 99, not 100. The second and third rows sit on either side of a step: red
  // off by 3 still gives 99, off by 4 gives 98.
  const Case cases[] = {
      {{10, 20, 30, 255}, {10, 20, 30, 0}, 99},  // alpha plays no part
      {{13, 22, 32, 255}, {10, 20, 30, 255}, 99}, {{14, 22, 32, 255}, {10, 20, 30, 255}, 98},
      {{0, 0, 0, 255}, {255, 255, 255, 255}, 0},  {{255, 255, 255, 255}, {0, 0, 0, 255}, 0},
  };
  for (const auto& c : cases) {
    PlateControl::ResetColors(c.target);
    PlateControl::oldColor(c.mixed);
    EXPECT_EQ(PlateControl::PercentageCompletion(), c.score) << c.mixed << " against " << c.target;
  }
}

TEST_F(PlateColors, AnotherEngineStartsWithTheEmptyPlateAndTheFirstLevel) {
  // Target, mix and level are all moved off their starting values first, so that the checks after
  // the restart can fail.
  PlateControl::ResetColors({9, 9, 9, 255});
  PlateControl::CommitMix({200, 40, 60, 255}, 100);
  LevelUI::SetLevel(4);
  RestartEngine();
  EXPECT_TRUE(PlateControl::IsEmpty());
  EXPECT_EQ(PlateControl::needColor(), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(LevelUI::Level(), 0);
}

// Kept apart from PlateColors because that fixture makes the engine in its constructor, while this
// test has to write its build list and stage before the engine exists.
class PlateStart : public testing_support::EngineTest {};

TEST_F(PlateStart, StartingThePlateResetsTheColourState) {
  WriteBuildList(R"({"stages": ["Level1"]})");
  WriteStage("Level1", R"({"objects": [{"name": "plate", "components": [
      {"type": "PlateControl", "m_needColorThisLevel": [200, 40, 60, 255]}]}]})");
  Engine();
  // A mix that is not the empty plate, so the check below shows that starting the component
  // cleared it.
  PlateControl::oldColor({1, 2, 3, 4});
  Engine().GetStages().Load(0);
  // The component starts in a frame, not during Load, so the colours are read after one.
  Frames(1);
  EXPECT_EQ(PlateControl::oldColor(), (Color32{255, 255, 255, 0}));
  EXPECT_EQ(PlateControl::needColor(), (Color32{200, 40, 60, 255}));
}

}  // namespace
