// The CSV reader of the data tables: a state machine fed one character at a
// time, with five shared states that hold no data and a context per parse.
//
// Format: lines end at LF, CR or CR LF (a line end at the very end of the
// text adds no line). A quote opens a quoted value only as the first
// character of a value; inside one a doubled quote is a quote, commas are
// ordinary and a line end becomes CR LF whatever the file used; characters
// after a closing quote are appended and quoting resumes. Spaces are kept
// and values stay text. Every line gives a row, an empty one a row without
// values. The parser never fails: any text gives rows (an unterminated
// quoted value ends at the end of the text, closed by CR LF). A UTF-8
// byte-order mark at the start of the text is skipped.
//
// Transitions (action; next state):
//   state        other char        comma          quote        end of line
//   LineStart    append; Value     add; ValStart  QuotedValue  add row; LineStart
//   ValueStart   append; Value     add; ValStart  QuotedValue  add, add row; LineStart
//   Value        append; Value     add; ValStart  append "     add, add row; LineStart
//   QuotedValue  append; Quoted    append ,       Quote        append CR LF; Quoted
//   Quote        append; Quoted    add; ValStart  append "     add, add row; LineStart
// "add" appends the collected value to the row while it holds fewer values
// than the column limit, and always empties the buffer.
//
// One pass over the text with one reusable value buffer per parse; the
// states are never made per parse. Runs of ordinary characters inside a
// value are appended whole, which is what feeding them one by one does.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

class CsvParser2 {
 public:
  using Row = std::vector<std::string>;

  static constexpr char CommaCharacter = ',';
  static constexpr char QuoteCharacter = '"';

  // Removes the trailing rows whose values are all empty (or that have none)
  // from what Parse(reader) returns.
  bool TrimTrailingEmptyLines = false;
  // Values kept per row by Parse(reader); 0 means 1000.
  int MaxColumnsToRead = 0;

  // Every row of the text, with no column limit.
  static std::vector<Row> Parse(std::string_view text);
  // Every row of the reader's text, with the column limit and trimming above.
  std::vector<Row> Parse(std::istream& reader) const;

  class ParserContext {
   public:
    explicit ParserContext(int maxColumns = 1000) : MaxColumnsToRead(maxColumns) {}

    std::string _currentValue;
    Row _currentLine;
    std::vector<Row> _lines;
    int MaxColumnsToRead;

    void AddValue();
    void AddLine();
  };

  class ParserState {
   public:
    virtual ~ParserState() = default;
    virtual const ParserState* AnyChar(char ch, ParserContext& context) const = 0;
    virtual const ParserState* Comma(ParserContext& context) const = 0;
    virtual const ParserState* Quote(ParserContext& context) const = 0;
    virtual const ParserState* EndOfLine(ParserContext& context) const = 0;
    // True for a state whose AnyChar appends the character and stays: the
    // parser then hands it a whole run of ordinary characters at once.
    virtual bool CollectsRuns() const { return false; }

    static const ParserState* const LineStartState;
    static const ParserState* const ValueStartState;
    static const ParserState* const ValueState;
    static const ParserState* const QuotedValueState;
    static const ParserState* const QuoteState;
  };

 private:
  class Feeder;
};
