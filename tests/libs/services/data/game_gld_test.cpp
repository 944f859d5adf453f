// Data tables: loading from "GLD/<name>" or given text, block starts and ends,
// the last row within a threshold, and the compact dictionary cells.
#include "libs/services/data/game_gld_base.h"
#include "libs/services/data/game_gld_define.h"

#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Game {

// A table class as a game would derive one.
class RewardTable : public GameGLDBase {};

}  // namespace Game

namespace {

using namespace platform;
using Game::GameGLDBase;
using Game::GameGLDDefine;

constexpr const char* kTable =
    "name,level,limit\n"
    "gold,1,3\n"
    ",2,5\n"
    ",3,10+\n"
    "gems,1,0\n"
    ",2,\n"
    "skins\n";

class GameGLDTest : public testing_support::EngineTest {
 protected:
  GameGLDTest() {
    WriteResource("GLD/ItemData.csv", kTable);
    Engine();
  }
};

TEST_F(GameGLDTest, ATableSavedWithAByteOrderMarkFindsItsFirstBlock) {
  WriteResource("GLD/Marked.csv", std::string("\xEF\xBB\xBF") + kTable);
  Game::RewardTable table;
  table.InitGLD(GameGLDDefine::GetGLDResourcePath("Marked"));
  EXPECT_EQ(table.cell(0, 0), "name");
  EXPECT_EQ(table.GetStartIndexByName("name"), 0);
  Game::RewardTable given;
  given.InitGLD("", std::string("\xEF\xBB\xBF") + kTable);
  EXPECT_EQ(given.GetStartIndexByName("name"), 0);
}

TEST_F(GameGLDTest, TablesLoadFromTheirResourceOrGivenText) {
  EXPECT_EQ(GameGLDDefine::GetGLDResourcePath(GameGLDDefine::GLD_ItemData), "GLD/ItemData");
  Game::RewardTable table;
  table.InitGLD(GameGLDDefine::GetGLDResourcePath(GameGLDDefine::GLD_ItemData));
  ASSERT_EQ(table.all().size(), 7u);
  EXPECT_EQ(table.cell(0, 2), "limit");
  EXPECT_EQ(table.row(6), (GameGLDBase::Row{"skins"}));
  EXPECT_THROW(table.cell(6, 1), std::out_of_range);
  EXPECT_THROW(table.row(7), std::out_of_range);
  EXPECT_THROW(table.row(-1), std::out_of_range);

  EXPECT_THROW(table.InitGLD("GLD/Missing"), std::runtime_error);
  EXPECT_EQ(table.all().size(), 7u);  // the old rows stay
  table.InitGLD("GLD/Missing", "a,b\n");
  EXPECT_EQ(table.all(), (std::vector<GameGLDBase::Row>{{"a", "b"}}));
}

TEST_F(GameGLDTest, BlocksStartByNameAndEndAtAPlusOrAnEmptyCell) {
  Game::RewardTable table;
  table.InitGLD("GLD/ItemData");
  EXPECT_EQ(table.GetStartIndexByName("gold"), 1);
  EXPECT_EQ(table.GetStartIndexByName("gems"), 4);
  EXPECT_EQ(table.GetEndIndex(1, 2), 3);  // 3, 5, 10+: stops at the row with "+"
  EXPECT_EQ(table.GetEndIndex(4, 2), 4);  // 0 and then an empty cell
  EXPECT_EQ(table.GetEndIndex(5, 2), 0);  // the start row's cell is empty
  EXPECT_EQ(table.GetEndIndex(40, 2), 0);
  EXPECT_THROW(table.GetEndIndex(6, 2), std::out_of_range);  // "skins" has no such column

  Log::SetConsoleEnabled(false);
  EXPECT_EQ(table.GetStartIndexByName("hats"), -1);
  EXPECT_EQ(table.GetStartIndexByName(""), -1);
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "GLD错误 : 在[Game.RewardTable]中查找[hats]失败"));

  // Found names keep their rows across a reload.
  table.InitGLD("", "x\ny\ngold\n");
  EXPECT_EQ(table.GetStartIndexByName("gold"), 1);
  EXPECT_EQ(table.GetStartIndexByName("x"), 0);
}

TEST_F(GameGLDTest, TheLastRowWithinTheLimitWins) {
  Game::RewardTable table;
  table.InitGLD("GLD/ItemData");
  EXPECT_EQ(table.GetMaxIndexBetweenStartAndEnd(1, 3, 2, 7), 2);                         // 3, 5, 10+ under 7
  EXPECT_EQ(table.GetMaxIndexBetweenStartAndEnd(1, 3, 2, 0), 1);                         // none: the start row
  EXPECT_EQ(table.GetMaxIndexBetweenStartAndEnd(1, 3, 2, 10), 3);                        // 10+ counts as 10
  EXPECT_THROW(table.GetMaxIndexBetweenStartAndEnd(0, 1, 2, 7), std::invalid_argument);  // "limit" is no number
  EXPECT_THROW(table.GetMaxIndexBetweenStartAndEnd(4, 5, 2, 7), std::invalid_argument);  // an empty cell
  EXPECT_THROW(table.GetMaxIndexBetweenStartAndEnd(1, 2, 5, 7), std::out_of_range);
}

TEST(GameGLDDictionaryTest, CellsOfNamedNumbersBecomeMaps) {
  using Map = std::map<std::string, std::int32_t>;
  EXPECT_EQ(GameGLDBase::ParseStringToDic("gold,10;gems,3"), (Map{{"gold", 10}, {"gems", 3}}));
  EXPECT_EQ(GameGLDBase::ParseStringToDic("gold,10;;gems,-3,x;"), (Map{{"gold", 10}, {"gems", -3}}));
  EXPECT_TRUE(GameGLDBase::ParseStringToDic("").empty());
  EXPECT_THROW(GameGLDBase::ParseStringToDic("gold"), std::invalid_argument);
  EXPECT_THROW(GameGLDBase::ParseStringToDic("gold,"), std::invalid_argument);
  EXPECT_THROW(GameGLDBase::ParseStringToDic("gold,1x"), std::invalid_argument);
  EXPECT_THROW(GameGLDBase::ParseStringToDic("gold,1;gold,2"), std::invalid_argument);
}

}  // namespace
