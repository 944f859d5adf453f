// The browser build's reading of floats: StrtodFromChars gives what
// std::from_chars gives (this machine's standard library has both), the
// same value to the bit, the same end and the same error.
#include "platform/base/from_chars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

template <typename Number>
void ExpectSameAsFromChars(const std::string& text) {
  Number expected = -7, actual = -7;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto want = std::from_chars(first, last, expected);
  const auto got = platform::StrtodFromChars(first, last, actual);
  EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
  EXPECT_EQ(got.ptr - first, want.ptr - first) << '"' << text << '"';
  if (want.ec == std::errc()) {
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0) << '"' << text << "\" read as " << actual;
  } else {
    EXPECT_EQ(actual, -7) << '"' << text << "\": a failed read leaves the value";
  }
}

TEST(FromCharsTest, FloatsReadAsTheStandardReadsThem) {
  const char* cases[] = {
      "0",
      "-0",
      "1.5",
      "0.1",
      "3.4028235e38",
      "1e39",
      "1e-50",
      "-2.5e-3",
      "12abc",
      ".5",
      "5.",
      "1e",
      "1e+",
      "inf",
      "-Infinity",
      "nan",
      "",
      "-",
      " 1",
      "+1",
      "0x1p3",
      "abc",
      "0.30000000000000004",
      "1.17549435e-38",
  };
  for (const char* text : cases) {
    ExpectSameAsFromChars<float>(text);
    ExpectSameAsFromChars<double>(text);
  }
}

}  // namespace
