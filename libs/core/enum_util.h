// EnumUtil: an enumeration value from its text. The text matches an
// enumerator's name, exactly or else ignoring case, or is a whole number that
// fits the enumeration's underlying type (surrounding spaces are ignored).
// Anything else gives false and the enumeration's zero value.
// EnumExtensions offers the same on a text.
//
// Enumerator names are read from the compiler at build time, for values
// from -128 to 255 that the underlying type holds; the enumeration needs a
// fixed underlying type (every enum class has one).
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Brenn::Core {

namespace detail {

// The enumerator's name, or empty for a value no enumerator names.
template <auto Value>
constexpr std::string_view EnumeratorName() {
  // GCC: "... [with auto Value = Ns::E::Name; ...]", Clang: "... [Value = Ns::E::Name]";
  // a value without a name prints as a cast, "(Ns::E)5" or "(Ns::E)-1".
  constexpr std::string_view signature = __PRETTY_FUNCTION__;
  constexpr std::string_view marker = "Value = ";
  constexpr size_t start = signature.find(marker) + marker.size();
  constexpr size_t end = signature.find_first_of(";]", start);
  constexpr std::string_view printed = signature.substr(start, end - start);
  constexpr size_t close = printed.rfind(')');
  constexpr bool isCast = close != std::string_view::npos &&
                          printed.substr(close + 1).find_first_not_of("-0123456789") == std::string_view::npos;
  if constexpr (printed.empty() || isCast) {
    return {};
  } else {
    return printed.substr(printed.rfind(':') == std::string_view::npos ? 0 : printed.rfind(':') + 1);
  }
}

// The values scanned for names: -128 to 255, as far as the underlying type
// holds them.
template <typename TEnum>
inline constexpr int kFirstScanned = std::max<long long>(-128,
                                                         std::numeric_limits<std::underlying_type_t<TEnum>>::min());
template <typename TEnum>
inline constexpr int kScannedCount = static_cast<int>(
    std::min<long long>(255, std::numeric_limits<std::underlying_type_t<TEnum>>::max()) - kFirstScanned<TEnum> + 1);

template <typename TEnum, int... Offsets>
constexpr auto EnumeratorNames(std::integer_sequence<int, Offsets...>) {
  using Underlying = std::underlying_type_t<TEnum>;
  return std::array<std::string_view, sizeof...(Offsets)>{
      EnumeratorName<static_cast<TEnum>(static_cast<Underlying>(kFirstScanned<TEnum> + Offsets))>()...};
}

inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

inline std::string_view Trimmed(std::string_view text) {
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace detail

template <typename TEnum>
concept EnumWithFixedType = std::is_enum_v<TEnum> && requires {
  TEnum{std::underlying_type_t<TEnum>{}};
};

class EnumUtil {
 public:
  template <EnumWithFixedType TEnum>
  static bool ToEnum(std::string_view value, TEnum& result) {
    using Underlying = std::underlying_type_t<TEnum>;
    static constexpr auto names =
        detail::EnumeratorNames<TEnum>(std::make_integer_sequence<int, detail::kScannedCount<TEnum>>());
    const std::string_view text = detail::Trimmed(value);
    result = TEnum{};
    if (text.empty()) return false;
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        if (pass == 0 ? names[i] == text : detail::SameIgnoringCase(names[i], text)) {
          result = static_cast<TEnum>(static_cast<Underlying>(detail::kFirstScanned<TEnum> + static_cast<int>(i)));
          return true;
        }
      }
    }
    std::intmax_t number = 0;
    const char* first = text.data() + (text.front() == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    if (number < static_cast<std::intmax_t>(std::numeric_limits<Underlying>::min()) ||
        (number > 0 &&
         static_cast<std::uintmax_t>(number) > static_cast<std::uintmax_t>(std::numeric_limits<Underlying>::max())))
      return false;
    result = static_cast<TEnum>(static_cast<Underlying>(number));
    return true;
  }
};

class EnumExtensions {
 public:
  template <EnumWithFixedType TEnum>
  static bool ToEnum(std::string_view value, TEnum& result) {
    return EnumUtil::ToEnum(value, result);
  }
};

}  // namespace Brenn::Core
