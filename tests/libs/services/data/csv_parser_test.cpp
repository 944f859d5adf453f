// The CSV state machine as a table of texts and the rows they give (line
// ends, quotes at the start only, doubled quotes, quoted line breaks, the
// end of the text), the column limit and the trimming of trailing empty rows.
#include "libs/services/data/csv_parser2.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The UTF-8 byte-order mark that editors write at the start of a file.
const std::string kMark = "\xEF\xBB\xBF";

TEST(CsvParserTest, TextsGiveTheirRows) {
  struct Case {
    const char* name;
    std::string text;
    Rows rows;
  };
  const Case cases[] = {
      {"empty text", "", {}},
      {"a lone line feed", "\n", {{}}},
      {"a final line end adds nothing", "a,b\n", {{"a", "b"}}},
      {"no final line end", "a,b", {{"a", "b"}}},
      {"LF, CR and CR LF end lines", "a\nb\rc\r\nd", {{"a"}, {"b"}, {"c"}, {"d"}}},
      {"a blank line is a row without values", "a\n\nb\n", {{"a"}, {}, {"b"}}},
      {"CR CR is two line ends", "a\r\rb", {{"a"}, {}, {"b"}}},
      {"a trailing comma adds an empty value", "a,b,\n", {{"a", "b", ""}}},
      {"a leading comma starts with an empty value", ",a", {{"", "a"}}},
      {"a lone comma is two empty values", ",", {{"", ""}}},
      {"spaces and tabs are kept", " a , b\t", {{" a ", " b\t"}}},
      {"quoted comma and doubled quote", "\"x, \"\"y\"\"\",z", {{"x, \"y\"", "z"}}},
      {"a quote inside a value is plain", "ab\"c\",d", {{"ab\"c\"", "d"}}},
      {"a quote after a space is plain", " \"a\"", {{" \"a\""}}},
      {"text after a closing quote is appended, quoted again", "\"ab\"cd,e", {{"abcd,e\r\n"}}},
      {"a second closing quote ends it", "\"a\"b,c\",d", {{"ab,c", "d"}}},
      {"a quoted LF becomes CR LF", "\"one\ntwo\",3\n", {{"one\r\ntwo", "3"}}},
      {"a quoted CR LF stays CR LF", "\"one\r\ntwo\"", {{"one\r\ntwo"}}},
      {"a quoted lone CR becomes CR LF", "\"one\rtwo\"", {{"one\r\ntwo"}}},
      {"an empty quoted value", "\"\",a", {{"", "a"}}},
      {"a quoted value ends the line", "a,\"b\"\nc", {{"a", "b"}, {"c"}}},
      {"an unterminated quote closes with CR LF", "a,\"b", {{"a", "b\r\n"}}},
      {"an unterminated quote over lines", "\"a\nb\n", {{"a\r\nb\r\n"}}},
      {"an open quote at the very end", "\"", {{"\r\n"}}},
      {"trailing empty rows stay", "a\n\n\n", {{"a"}, {}, {}}},
      {"non-ASCII bytes are ordinary", "café,日本", {{"café", "日本"}}},
      {"a byte-order mark at the start is skipped", kMark + "name,x", {{"name", "x"}}},
      {"only at the start", "a\n" + kMark + "b", {{"a"}, {kMark + "b"}}},
      {"a byte-order mark alone is an empty text", kMark, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvParser2::Parse(c.text), c.rows) << c.name;
}

TEST(CsvParserTest, StaticParseHasNoColumnLimit) {
  std::string wide;
  for (int i = 0; i < 1500; ++i) wide += "v,";
  EXPECT_EQ(CsvParser2::Parse(wide).front().size(), 1501u);
  std::istringstream reader(wide);
  EXPECT_EQ(CsvParser2().Parse(reader).front().size(), 1000u);  // the reader's default limit
}

TEST(CsvParserTest, ReaderParseKeepsTheColumnLimitAndTrimsTrailingEmptyRows) {
  CsvParser2 parser;
  parser.MaxColumnsToRead = 2;
  std::istringstream limited("a,b,c\nd\n,,,\n");
  EXPECT_EQ(parser.Parse(limited), (Rows{{"a", "b"}, {"d"}, {"", ""}}));

  parser.TrimTrailingEmptyLines = true;
  std::istringstream trailing("a,b\n\n,\n\"\"\n\n");
  EXPECT_EQ(parser.Parse(trailing), (Rows{{"a", "b"}}));
  std::istringstream kept("\n,x\n\n");
  EXPECT_EQ(parser.Parse(kept), (Rows{{}, {"", "x"}}));
  std::istringstream allBlank("\n,\n");
  EXPECT_EQ(parser.Parse(allBlank), Rows{});
}

TEST(CsvParserTest, ReaderSkipsAByteOrderMarkAtTheStartOnly) {
  std::string text = kMark + "\"quoted\",b\n";
  text += std::string(65536 - text.size(), 'x');  // the second read starts with another mark
  text += kMark + ",c";
  std::istringstream reader(text);
  const Rows rows = CsvParser2().Parse(reader);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"quoted", "b"}));
  EXPECT_EQ(rows[1].front(), std::string(65536 - 14, 'x') + kMark);
}

TEST(CsvParserTest, ReaderTextSplitAcrossBuffersParsesAlike) {
  // Longer than one read of the reader, with a CR LF and a quote on the seam.
  std::string text(65535, 'x');
  text += "\r\n\"q\nr\",s\n";
  std::istringstream reader(text);
  const Rows rows = CsvParser2().Parse(reader);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0].size(), 65535u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"q\r\nr", "s"}));
  EXPECT_EQ(rows, CsvParser2::Parse(text));
}

}  // namespace
