// A data table: a CSV text resource read into rows of text, with the
// lookups tables are organised for. Rows count from 0 (a header line is an
// ordinary row); rows may differ in length.
//
// Blocks: a block starts at the row whose first value names it and ends at
// the row whose marker column holds a "+" (or just before the first empty
// marker cell). Thresholds are whole numbers, "+" ignored ("10+" is 10).
//
// Errors: a missing resource, an index beyond the rows or a column beyond a
// row (std::out_of_range), a threshold that is not a number
// (std::invalid_argument) and a malformed dictionary throw to the caller; a
// missing block name is logged and gives -1.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

class GameGLDBase {
 public:
  using Row = std::vector<std::string>;

  virtual ~GameGLDBase() = default;

  // Parses `pContent`, or when it is empty the text resource at `pPath`
  // (callers pass GameGLDDefine::GetGLDResourcePath(name)). A second load
  // replaces the rows and keeps the cache of block names.
  virtual void InitGLD(const std::string& pPath, std::string_view pContent = {});

  const std::vector<Row>& all() const { return csv; }
  const Row& row(std::int32_t pCow) const;
  const std::string& cell(std::int32_t pCow, std::int32_t pRow) const;

  // The first row whose first value is `pName`, or -1 (logged); found
  // names are cached.
  std::int32_t GetStartIndexByName(const std::string& pName);
  // The last row of the block from `pStartIndex` on whose cell in `pColumn`
  // is not empty, stopping at a cell with "+"; 0 when the start row's cell
  // is empty or the start is past the last row.
  std::int32_t GetEndIndex(std::int32_t pStartIndex, std::int32_t pColumn) const;
  // The last row from start to end (inclusive) whose threshold in `pColumn`
  // is at most `pLimitValue`; the start row when none is.
  std::int32_t GetMaxIndexBetweenStartAndEnd(std::int32_t pStartIndex, std::int32_t pEndIndex, std::int32_t pColumn,
                                             std::int32_t pLimitValue) const;
  // "gold,10;gems,3" gives {gold: 10, gems: 3}; empty pieces are skipped
  // and parts after the second ignored. A piece without a number, a number
  // that is not one or a key given twice throws std::invalid_argument.
  static std::map<std::string, std::int32_t> ParseStringToDic(std::string_view pTxt);

 protected:
  std::vector<Row> csv;
  std::optional<std::map<std::string, std::int32_t>> _StartIndexByName;
};

}  // namespace Game
