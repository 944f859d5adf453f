// Editors often start a UTF-8 text file with a byte-order mark (EF BB BF).
// It marks the encoding and is no part of the text: a table read from such a
// file must not find it in its first key or cell.
#pragma once

#include <string_view>

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The text without a leading UTF-8 byte-order mark.
inline std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  return text;
}
