// std::from_chars for numbers, floating point included, on every standard
// library the project builds with: the browser build's (emscripten's libc++
// 13) has only the integer forms, so floats are read there by
// StrtodFromChars, strtof and strtod held to from_chars' own syntax (no
// leading whitespace or '+', no hexadecimal) and errors. Its C library's
// strtod does not follow the locale.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace platform {

template <typename Number>
std::from_chars_result StrtodFromChars(const char* first, const char* last, Number& value) {
  static_assert(std::is_same_v<Number, float> || std::is_same_v<Number, double>, "float or double");
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  const bool plain = digits != last && (*digits == '.' || (*digits >= '0' && *digits <= '9') || *digits == 'i' ||
                                        *digits == 'I' || *digits == 'n' || *digits == 'N');
  if (!plain) return {first, std::errc::invalid_argument};
  // "0x..." is the number 0 followed by other text, as from_chars reads it.
  const bool hexadecimal = last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  const std::string text(first, hexadecimal ? digits + 1 : last);
  char* end = nullptr;
  errno = 0;
  Number parsed{};
  if constexpr (std::is_same_v<Number, float>) {
    parsed = std::strtof(text.c_str(), &end);
  } else {
    parsed = std::strtod(text.c_str(), &end);
  }
  const char* stop = first + (end - text.c_str());
  if (stop == first) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}

template <typename Number>
std::from_chars_result FromChars(const char* first, const char* last, Number& value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
  return std::from_chars(first, last, value);
#else
  if constexpr (std::is_integral_v<Number>) {
    return std::from_chars(first, last, value);
  } else {
    return StrtodFromChars(first, last, value);
  }
#endif
}

}  // namespace platform
