// The CSV reader of the data tables: the input is a table's text, read from
// a string and from a stream with a small column limit; both give the same
// rows, and no row holds more values than the limit.
#include "fuzz_support.h"

#include "libs/services/data/csv_parser2.h"

#include <cstdint>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzzing::Quiet();
  const std::string text = fuzzing::Text(data, size);
  const auto fromText = CsvParser2::Parse(text);
  CsvParser2 limited;
  limited.MaxColumnsToRead = 3;
  std::istringstream stream(text);
  const auto fromStream = limited.Parse(stream);
  if (fromStream.size() != fromText.size()) __builtin_trap();
  for (const auto& row : fromStream)
    if (row.size() > 3) __builtin_trap();
  return 0;
}
