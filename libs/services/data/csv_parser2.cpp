/*
 * Parses comma-separated text with a state machine. Feeder walks the characters and passes each to
 * the current state, which changes the ParserContext and returns the next state. The states hold
 * no data, so one constant instance of each serves every parse, while all that varies lives in the
 * context and the Feeder. Both carry over from one piece to the next, which lets a stream be fed
 * in blocks. Finish comes last, as it moves the rows out.
 */
#include "libs/services/data/csv_parser2.h"

#include "libs/services/byte_order_mark.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

using Context = CsvParser2::ParserContext;
using State = CsvParser2::ParserState;

void Context::AddValue() {
  // Values beyond the limit are dropped, yet the buffer is cleared all the same so they do not run
  // into the next value: with a limit of 2, a,b,c gives a and b. A negative limit counts as 0
  // instead of wrapping to a huge unsigned number.
  if (_currentLine.size() < static_cast<size_t>(std::max(0, MaxColumnsToRead))) _currentLine.push_back(_currentValue);
  _currentValue.clear();
}

void Context::AddLine() {
  const size_t width = _currentLine.size();
  _lines.push_back(std::move(_currentLine));
  // A moved-from vector has no specified content, so it is cleared before reuse; the width had to
  // be read before the move.
  _currentLine.clear();
  // Rows of a table tend to be alike: room for as many values as the last one.
  _currentLine.reserve(width);
}

namespace {

// The states, named apart from the shared instances of ParserState.
class LineStart : public State {
 public:
  const State* AnyChar(char ch, Context& context) const override {
    context._currentValue.push_back(ch);
    return ValueState;
  }
  // A comma here ends an empty first value, so ",a" gives an empty value and "a".
  const State* Comma(Context& context) const override {
    context.AddValue();
    return ValueStartState;
  }
  const State* Quote(Context&) const override { return QuotedValueState; }
  // No value is added, so an empty line becomes a row without values, not a row with one empty
  // value.
  const State* EndOfLine(Context& context) const override {
    context.AddLine();
    return LineStartState;
  }
};

// The state after a comma. It differs from LineStart only at a line end, where the comma has
// already opened another value: "a," gives "a" and an empty value.
class ValueStart final : public LineStart {
 public:
  const State* EndOfLine(Context& context) const override {
    context.AddValue();
    context.AddLine();
    return LineStartState;
  }
};

class Value final : public State {
 public:
  bool CollectsRuns() const override { return true; }
  const State* AnyChar(char ch, Context& context) const override {
    context._currentValue.push_back(ch);
    return ValueState;
  }
  const State* Comma(Context& context) const override {
    context.AddValue();
    return ValueStartState;
  }
  // A quote inside an unquoted value is ordinary text and does not start quoting.
  const State* Quote(Context& context) const override {
    context._currentValue.push_back(CsvParser2::QuoteCharacter);
    return ValueState;
  }
  const State* EndOfLine(Context& context) const override {
    context.AddValue();
    context.AddLine();
    return LineStartState;
  }
};

class QuotedValue final : public State {
 public:
  bool CollectsRuns() const override { return true; }
  const State* AnyChar(char ch, Context& context) const override {
    context._currentValue.push_back(ch);
    return QuotedValueState;
  }
  const State* Comma(Context& context) const override {
    context._currentValue.push_back(CsvParser2::CommaCharacter);
    return QuotedValueState;
  }
  const State* Quote(Context&) const override { return QuoteState; }
  const State* EndOfLine(Context& context) const override {
    // Feeder reports CR, LF and CR LF alike as one line end, so every line break inside quotes is
    // stored as CR LF.
    context._currentValue.append("\r\n");
    return QuotedValueState;
  }
};

// Entered on a quote within a quoted value, before it is known whether that quote closes it. The
// next character decides: a comma or line end closes the value, while a second quote stands for
// one literal quote, so "a""b" gives a"b.
class ClosingQuote final : public State {
 public:
  const State* AnyChar(char ch, Context& context) const override {
    context._currentValue.push_back(ch);
    return QuotedValueState;
  }
  const State* Comma(Context& context) const override {
    context.AddValue();
    return ValueStartState;
  }
  const State* Quote(Context& context) const override {
    context._currentValue.push_back(CsvParser2::QuoteCharacter);
    return QuotedValueState;
  }
  const State* EndOfLine(Context& context) const override {
    context.AddValue();
    context.AddLine();
    return LineStartState;
  }
};

const LineStart kLineStart;
const ValueStart kValueStart;
const Value kValue;
const QuotedValue kQuotedValue;
const ClosingQuote kQuote;

}  // namespace

const State* const State::LineStartState = &kLineStart;
const State* const State::ValueStartState = &kValueStart;
const State* const State::ValueState = &kValue;
const State* const State::QuotedValueState = &kQuotedValue;
const State* const State::QuoteState = &kQuote;

// Splits text, fed in pieces, into lines and their characters for the states.
class CsvParser2::Feeder {
 public:
  static bool IsSpecial(char ch) { return ch == CommaCharacter || ch == QuoteCharacter || ch == '\n' || ch == '\r'; }

  explicit Feeder(int maxColumns) : context_(maxColumns) {}

  void Feed(std::string_view piece) {
    // Only the text's first bytes can be a byte-order mark; a stream's first
    // piece is a full read, so the mark is never split.
    if (std::exchange(atStart_, false)) piece = WithoutByteOrderMark(piece);
    const char* const end = piece.data() + piece.size();
    for (const char* at = piece.data(); at != end; ++at) {
      const char ch = *at;
      // The flag outlives the piece, so a CR LF split between two pieces still counts as one line
      // end.
      if (afterCarriageReturn_) {
        afterCarriageReturn_ = false;
        if (ch == '\n') continue;  // the LF of a CR LF
      }
      switch (ch) {
        case '\n':
        case '\r':
          state_ = state_->EndOfLine(context_);
          afterCarriageReturn_ = ch == '\r';
          lineOpen_ = false;
          continue;
        case CommaCharacter: state_ = state_->Comma(context_); break;
        case QuoteCharacter: state_ = state_->Quote(context_); break;
        default:
          state_ = state_->AnyChar(ch, context_);
          // Ordinary characters would leave such a state unchanged, so the rest of the run is
          // appended in one go. In abc,d the a goes through AnyChar, then b and c are added
          // together.
          if (state_->CollectsRuns()) {
            const char* run = at + 1;
            while (run != end && !IsSpecial(*run)) ++run;
            context_._currentValue.append(at + 1, run);
            // Steps back to the run's last character, because the loop's own increment then lands
            // on the special character or the end.
            at = run - 1;
          }
          break;
      }
      lineOpen_ = true;
    }
  }

  std::vector<Row> Finish() {
    // The end of the text ends a line that no line end closed.
    if (lineOpen_) state_ = state_->EndOfLine(context_);
    // A quoted value that was never closed does not end at EndOfLine, so its value and row are
    // still pending and are stored here.
    if (!context_._currentValue.empty()) context_.AddValue();
    if (!context_._currentLine.empty()) context_.AddLine();
    return std::move(context_._lines);
  }

 private:
  Context context_;
  const State* state_ = State::LineStartState;
  bool afterCarriageReturn_ = false;
  bool lineOpen_ = false;
  bool atStart_ = true;
};

std::vector<CsvParser2::Row> CsvParser2::Parse(std::string_view text) {
  Feeder feeder(INT_MAX);
  feeder.Feed(text);
  return feeder.Finish();
}

std::vector<CsvParser2::Row> CsvParser2::Parse(std::istream& reader) const {
  // A limit of 0 means 1000 columns here, while the text overload above has in effect no limit.
  Feeder feeder(MaxColumnsToRead != 0 ? MaxColumnsToRead : 1000);
  std::array<char, 1 << 16> buffer;
  // The last read usually falls short and fails the stream, so gcount is checked as well; without
  // it the final piece would be lost.
  while (reader.read(buffer.data(), buffer.size()) || reader.gcount() > 0)
    feeder.Feed(std::string_view(buffer.data(), static_cast<size_t>(reader.gcount())));
  std::vector<Row> rows = feeder.Finish();
  if (TrimTrailingEmptyLines) {
    const auto blank = [](const Row& row) {
      // all_of is true for a row without values, so such rows count as blank along with rows of
      // empty values. Only rows at the end are removed.
      return std::all_of(row.begin(), row.end(), [](const std::string& value) { return value.empty(); });
    };
    while (!rows.empty() && blank(rows.back())) rows.pop_back();
  }
  return rows;
}
