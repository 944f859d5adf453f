/*
 * Loads a CSV text into rows and answers lookups over them, throwing std::out_of_range for an
 * index outside the rows. InitGLD has to run first, since the lookups read the rows it stores. A
 * caller usually finds a block's first row by name, passes it to GetEndIndex for the last row, and
 * gives both to GetMaxIndexBetweenStartAndEnd to pick the row a value has reached.
 * ParseStringToDic stands apart: it is static and works on the text of one cell.
 */
#include "libs/services/data/csv_parser2.h"
#include "libs/services/data/game_gld_base.h"
#include "libs/services/data/game_gld_define.h"
#include "libs/services/legacy/util.h"

#include "platform/base/log.h"
#include "platform/scene/resources.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace Game {

namespace {

// "Game.ItemTable" for Game::ItemTable: namespaces joined with '.'.
std::string FullClassName(const std::type_info& type) {
  // __cxa_demangle allocates its result with malloc, so the pointer is released with std::free and
  // not delete. A status other than 0 means the name could not be demangled, and the raw type name
  // is used instead.
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // The search resumes at the replaced position, so nested namespaces are handled in one pass:
  // "A::B::C" becomes "A.B::C" and then "A.B.C".
  for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at)) name.replace(at, 2, ".");
  return name;
}

// Bounds-checked access to one cell. The sign is tested before the cast to size_t, because a
// negative index would turn into a huge one. The column is tested against this row's own length,
// as rows may differ.
const std::string& Checked(const std::vector<GameGLDBase::Row>& rows, std::int32_t r, std::int32_t c) {
  if (r < 0 || static_cast<size_t>(r) >= rows.size())
    throw std::out_of_range("GameGLDBase: no row " + std::to_string(r) + " of " + std::to_string(rows.size()));
  const auto& row = rows[static_cast<size_t>(r)];
  if (c < 0 || static_cast<size_t>(c) >= row.size())
    throw std::out_of_range("GameGLDBase: row " + std::to_string(r) + " has no column " + std::to_string(c));
  return row[static_cast<size_t>(c)];
}

}  // namespace

std::string GameGLDDefine::GetGLDResourcePath(std::string_view pGLDName) { return "GLD/" + std::string(pGLDName); }

void GameGLDBase::InitGLD(const std::string& pPath, std::string_view pContent) {
  // Text passed in wins over the resource, so pPath is not looked up in that case.
  if (!pContent.empty()) {
    csv = CsvParser2::Parse(pContent);
    return;
  }
  const auto* text = platform::Resources::Current().Load<platform::TextAsset>(pPath);
  // Thrown before csv is assigned, so a failed load leaves the earlier rows in place.
  if (text == nullptr) throw std::runtime_error("GameGLDBase: no text resource at \"" + pPath + "\"");
  csv = CsvParser2::Parse(text->Text());
}

const GameGLDBase::Row& GameGLDBase::row(std::int32_t pCow) const {
  if (pCow < 0 || static_cast<size_t>(pCow) >= csv.size())
    throw std::out_of_range("GameGLDBase: no row " + std::to_string(pCow) + " of " + std::to_string(csv.size()));
  return csv[static_cast<size_t>(pCow)];
}

const std::string& GameGLDBase::cell(std::int32_t pCow, std::int32_t pRow) const { return Checked(csv, pCow, pRow); }

// Finds a name by a linear scan and remembers the row, so later calls for it skip the scan. Misses
// are not stored: asking again for an absent name scans and logs again.
std::int32_t GameGLDBase::GetStartIndexByName(const std::string& pName) {
  if (_StartIndexByName) {
    if (auto found = _StartIndexByName->find(pName); found != _StartIndexByName->end()) return found->second;
  }
  // An empty name is not searched for; otherwise it would match the first row whose first cell is
  // blank.
  if (!pName.empty()) {
    for (size_t r = 0; r < csv.size(); ++r) {
      // The emptiness test has to come first, because front() on a row without values is
      // undefined.
      if (csv[r].empty() || csv[r].front() != pName) continue;
      if (!_StartIndexByName) _StartIndexByName.emplace();
      const auto index = static_cast<std::int32_t>(r);
      (*_StartIndexByName)[pName] = index;
      return index;
    }
  }
  // typeid on *this gives the runtime class, so the log names the derived table and not this base.
  platform::Log::Error("GLD错误 : 在[{}]中查找[{}]失败", FullClassName(typeid(*this)), pName);
  return -1;
}

// With "5", "10", "20+" in rows 3 to 5, a start of 3 gives 5. If row 5 were blank instead, the
// result would be 4.
std::int32_t GameGLDBase::GetEndIndex(std::int32_t pStartIndex, std::int32_t pColumn) const {
  std::int32_t end = 0;
  for (std::int32_t r = pStartIndex; r < static_cast<std::int32_t>(csv.size()); ++r) {
    const std::string& value = Checked(csv, r, pColumn);
    // The row is recorded before the "+" test, so the row with the marker belongs to the block.
    if (!value.empty()) end = r;
    if (value.empty() || value.find('+') != std::string::npos) break;
  }
  return end;
}

std::int32_t GameGLDBase::GetMaxIndexBetweenStartAndEnd(std::int32_t pStartIndex, std::int32_t pEndIndex,
                                                        std::int32_t pColumn, std::int32_t pLimitValue) const {
  std::int32_t best = pStartIndex;
  // The whole range is read without stopping at the first larger threshold, so thresholds need not
  // be sorted. With 5, 10, 20 in rows 3 to 5, a limit of 12 gives row 4 and a limit of 2 gives the
  // start row 3.
  for (std::int32_t r = pStartIndex; r <= pEndIndex; ++r)
    if (Util::ParseToMinInt2(Checked(csv, r, pColumn)) <= pLimitValue && r > best) best = r;
  return best;
}

std::map<std::string, std::int32_t> GameGLDBase::ParseStringToDic(std::string_view pTxt) {
  std::map<std::string, std::int32_t> out;
  size_t start = 0;
  while (start <= pTxt.size()) {
    // find gives npos after the last ';', and std::min turns that into the end of the text. start
    // then becomes size + 1, which ends the loop.
    const size_t end = std::min(pTxt.find(';', start), pTxt.size());
    const std::string_view piece = pTxt.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    const size_t comma = piece.find(',');
    if (comma == std::string_view::npos)
      throw std::invalid_argument("ParseStringToDic: \"" + std::string(piece) + "\" has no number");
    const std::string key(piece.substr(0, comma));
    const std::string_view rest = piece.substr(comma + 1);
    // Cuts off what follows a second comma: "gold,10,x" stores 10 under "gold".
    const std::int32_t value = Util::ParseInt32(rest.substr(0, rest.find(',')));
    if (!out.emplace(key, value).second)
      throw std::invalid_argument("ParseStringToDic: the key \"" + key + "\" is given twice");
  }
  return out;
}

}  // namespace Game
