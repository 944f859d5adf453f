// The game plays by the rules its level search predicts with: each level's
// recipe played with real pointer events on the real tools and brush leaves
// the mix LevelSearch::Replay works out, and a stroke one tick short of the
// commit point leaves the plate as it was.
#include "game/mix_rules.h"
#include "app/check_levels.h"
#include "app/demo.h"
#include "game/level_search.h"
#include "game/plate_control.h"
#include "support/engine_fixture.h"
#include "support/suite_modules.h"

#include "platform/scene/stages.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

class MixRulesTest : public ::testing::Test {
 protected:
  MixRulesTest() {
    EngineOptions options = testing_support::GameEngineOptions(user_);
    engine_ = std::make_unique<platform::Engine>(options);
    player_ = std::make_unique<app::LevelPlayer>(*engine_);
  }
  ~MixRulesTest() override {
    // The player was built on a reference to the engine, so it goes first.
    player_.reset();
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(user_, ignored);
  }

  app::LevelInfo StartLevel(int level) {
    engine_->GetStages().Load(level);
    player_->Frame();
    auto info = app::ReadActiveLevel();
    EXPECT_TRUE(info.has_value()) << "level " << level + 1;
    // A gtest ASSERT cannot be used in a function that returns a value, so a failed read is only
    // recorded and the caller gets an empty LevelInfo.
    return info.value_or(app::LevelInfo{});
  }

  std::filesystem::path user_ = testing_support::MakeTempFolder("lipstick-mix-rules");
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<app::LevelPlayer> player_;
};

TEST_F(MixRulesTest, EachLevelsRecipePlayedOnTheRealToolsMixesWhatTheSearchPredicts) {
  for (int level = 0; level < 7; ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    const app::LevelInfo info = StartLevel(level);
    const LevelAnalysis analysis = LevelSearch::Analyse(info.sources, info.target, info.winPercentage);
    ASSERT_FALSE(analysis.recipe.empty());
    for (const MixMove& move : analysis.recipe) ASSERT_TRUE(player_->PlayMove(info, move));
    EXPECT_EQ(PlateControl::oldColor(), LevelSearch::Replay(info.sources, analysis.recipe));
  }
}

TEST_F(MixRulesTest, AStrokeCommitsFromTheCommitPointOnAndNotATickBefore) {
  const app::LevelInfo info = StartLevel(0);
  ASSERT_GE(info.sources.size(), 2u);
  ASSERT_FALSE(info.sources[1].isBrush);
  // A tool's short stroke is refused only on a coloured plate, so this first move lays source 0
  // down as the base.
  ASSERT_TRUE(player_->PlayMove(info, {0, MixRules::kStartProportion, 0}));
  const Color32 first = PlateControl::oldColor();
  // The search tests put the commit point at 26 ticks: 25 leaves the plate alone, 26 blends at
  // proportion 100 - 26 = 74. The short stroke goes first, while the plate still holds the first
  // colour.
  for (const int ticks : {MixRules::kCommitTicks - 1, MixRules::kCommitTicks}) {
    SCOPED_TRACE(std::to_string(ticks) + " ticks");
    const Color32 before = PlateControl::oldColor();
    const MixMove move = LevelSearch::MoveFor(1, ticks);
    ASSERT_TRUE(player_->PlayMove(info, move));
    EXPECT_EQ(PlateControl::oldColor(), MixRules::Commit(before, info.sources[1].color, false, move.proportion));
  }
  // The replay leaves out the short stroke, so a match here means that it left no trace in the
  // mix.
  EXPECT_EQ(PlateControl::oldColor(),
            LevelSearch::Replay(info.sources,
                                {{0, MixRules::kStartProportion, 0}, LevelSearch::MoveFor(1, MixRules::kCommitTicks)}));
  // The match above would also hold if the last stroke changed nothing in both the game and the
  // replay; this rules that out.
  EXPECT_NE(PlateControl::oldColor(), first) << "the stroke at the commit point changed the mix";
}

}  // namespace
