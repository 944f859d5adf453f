/*
 * Clears and destroys scene objects, reads the first touch, sets a graphic's alpha, and parses
 * dates by a pattern. The first groups are short guards around platform calls. The date parser
 * walks pattern and text with one position each: quoted, escaped and other plain characters must
 * match literally, while a run of one pattern letter reads a field into a member. Only when both
 * are used up are the fields combined and checked as a whole, so their order in the pattern does
 * not matter.
 */
#include "libs/services/legacy/tool_unit.h"

#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_tree.h"

#include <array>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

using platform::Transform;

void ToolUnit::RemoveAllChildrenImmediate(Transform* obj) {
  if (!platform::IsAlive(obj)) return;
  // Iterates over a copy, because each SetParent below takes a child out of the parent's own list.
  // Detaching is also what empties the parent at once, since the destruction itself comes later.
  const std::vector<Transform*> children = obj->Children();
  for (Transform* child : children) {
    child->SetParent(nullptr, true);
    platform::Object::Destroy(child->GetSceneObject());
  }
}

void ToolUnit::DestroySceneObject(platform::Object* obj) {
  if (platform::IsAlive(obj)) platform::Object::Destroy(obj);
}

bool ToolUnit::IsUITouched() {
  // GetTouch(0) is asked for only when there is at least one touch.
  if (platform::Input::TouchCount() == 0) return false;
  return platform::RaycastUi(platform::Input::GetTouch(0).position) != nullptr;
}

platform::Vector2 ToolUnit::TouchPosition() {
  if (platform::Input::TouchCount() == 0) return platform::Vector2::Zero();
  return platform::Input::GetTouch(0).position;
}

void ToolUnit::SetGraphicAlpha(platform::Graphic* pTarget, float pAlpha) {
  if (!platform::IsAlive(pTarget)) return;
  // The colour is read, changed and written back whole. The alpha is passed on as given, without
  // clamping.
  platform::Color color = pTarget->GetColor();
  color.a = pAlpha;
  pTarget->SetColor(color);
}

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};

[[noreturn]] void Mismatch(std::string_view value, std::string_view format, const std::string& why) {
  throw std::invalid_argument("DecodeTime: \"" + std::string(value) + "\" does not match \"" + std::string(format) +
                              "\": " + why);
}

// Reads a pattern and a text side by side.
class TimeParser {
 public:
  // Good for one Parse call, as the positions are never reset. Only views are held, so both texts
  // must outlive the parser.
  TimeParser(std::string_view value, std::string_view format) : value_(value), format_(format) {}

  std::chrono::local_time<std::chrono::microseconds> Parse() {
    while (f_ < format_.size()) {
      const char letter = format_[f_];
      if (letter == '\'' || letter == '"') {
        // The closing quote must be of the same kind as the opening one, so a single quote may
        // stand inside double quotes. A backslash has no special meaning in between.
        const size_t close = format_.find(letter, f_ + 1);
        if (close == std::string_view::npos) Fail("an unclosed quote in the pattern");
        Literal(format_.substr(f_ + 1, close - f_ - 1));
        f_ = close + 1;
      } else if (letter == '\\') {
        if (f_ + 1 >= format_.size()) Fail("a backslash at the end of the pattern");
        Literal(format_.substr(f_ + 1, 1));
        f_ += 2;
      } else if (std::string_view("yMdHhmsft").find(letter) != std::string_view::npos) {
        // The length of the run selects the form of the field, and a change of letter ends it:
        // "yyyyMMdd" gives three fields without separators, and "20240131" splits into 2024, 01
        // and 31.
        size_t count = 1;
        while (f_ + count < format_.size() && format_[f_ + count] == letter) ++count;
        Field(letter, count);
        f_ += count;
      } else {
        Literal(format_.substr(f_, 1));
        ++f_;
      }
    }
    if (v_ != value_.size()) Fail("text is left over");
    return Result();
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const { Mismatch(value_, format_, why); }

  void Literal(std::string_view text) {
    // At the end of the text substr yields a shorter piece, which compares unequal, so truncated
    // input fails here. v_ moves only past matched characters and thus never exceeds the text's
    // size, which keeps substr from throwing.
    if (value_.substr(v_, text.size()) != text) Fail("expected \"" + std::string(text) + "\"");
    v_ += text.size();
  }

  // Between `least` and `most` digits.
  int Digits(size_t least, size_t most) {
    size_t n = 0;
    int number = 0;
    // Stops at `most` even if more digits follow, leaving them to the next field. The cast
    // matters: isdigit is undefined for negative char values.
    while (n < most && v_ + n < value_.size() && std::isdigit(static_cast<unsigned char>(value_[v_ + n]))) {
      number = number * 10 + (value_[v_ + n] - '0');
      ++n;
    }
    if (n < least) Fail("expected " + std::to_string(least) + " digits");
    v_ += n;
    return number;
  }

  // The index of the name (full, or its first three letters) that the text holds.
  template <size_t N>
  int Name(const std::array<std::string_view, N>& names, bool full) {
    for (size_t i = 0; i < N; ++i) {
      // The comparison is case-sensitive. The short form takes three letters only, so "MMM"
      // against "March" reads "Mar" and leaves "ch" for the rest of the pattern to match.
      const std::string_view name = full ? names[i] : names[i].substr(0, 3);
      if (value_.substr(v_, name.size()) == name) {
        v_ += name.size();
        return static_cast<int>(i);
      }
    }
    Fail("expected a name");
  }

  void Field(char letter, size_t count) {
    switch (letter) {
      case 'y':
        if (count > 5) Fail("more than five year letters");
        if (count >= 3) {
          // Three letters accept three or four digits; four or five letters want exactly that
          // many.
          year_ = Digits(count, count > 4 ? count : 4);
        } else {
          const int two = Digits(count, 2);
          // Two-digit years pivot at 30: 29 becomes 2029 and 30 becomes 1930.
          year_ = two < 30 ? 2000 + two : 1900 + two;
        }
        return;
      case 'M': month_ = count >= 3 ? Name(kMonths, count >= 4) + 1 : Digits(count, 2); return;
      case 'd':
        if (count >= 3) {
          Name(kDays, count >= 4);
        } else {
          day_ = Digits(count, 2);
        }
        return;
      case 'H':
        hour_ = Digits(count, 2);
        twelveHour_ = false;
        return;
      case 'h':
        hour_ = Digits(count, 2);
        twelveHour_ = true;
        return;
      case 'm': minute_ = Digits(count, 2); return;
      case 's': second_ = Digits(count, 2); return;
      case 'f': {
        if (count > 7) Fail("more than seven fraction digits");
        int fraction = Digits(count, count);
        // Scales the digits to microseconds: "25" under "ff" becomes 250000, while "1234567" under
        // seven letters becomes 123456, the last digit being dropped.
        for (size_t i = count; i < 6; ++i) fraction *= 10;
        for (size_t i = 6; i < count; ++i) fraction /= 10;
        microseconds_ = fraction;
        return;
      }
      case 't':
        // Only upper case matches. The flag is merely stored and applied in Result, so the marker
        // may come before or after the hour.
        if (value_.substr(v_, count == 1 ? 1 : 2) == (count == 1 ? "A" : "AM")) {
          pm_ = false;
        } else if (value_.substr(v_, count == 1 ? 1 : 2) == (count == 1 ? "P" : "PM")) {
          pm_ = true;
        } else {
          Fail("expected AM or PM");
        }
        v_ += count == 1 ? 1 : 2;
        return;
      default: return;
    }
  }

  std::chrono::local_time<std::chrono::microseconds> Result() const {
    using namespace std::chrono;
    const year_month_day date{year{year_}, month{static_cast<unsigned>(month_)}, day{static_cast<unsigned>(day_)}};
    // Checks the day against its month and year, so 30 February fails. Fields absent from the
    // pattern keep their defaults: "HH:mm" alone gives a time on 1 January of year 1.
    if (!date.ok()) Fail("no such date");
    int hour = hour_;
    if (twelveHour_) {
      if (hour < 1 || hour > 12) Fail("a 12-hour clock hour must be 1 to 12");
      // The remainder turns 12 into 0 before the afternoon is added: 12 AM is 0, 12 PM is 12 and 3
      // PM is 15. Without a marker the hour counts as AM.
      hour = hour % 12 + (pm_ ? 12 : 0);
    } else if (pm_ && hour < 12) {
      // A PM marker beside a 24-hour field lifts only hours below 12: 3 becomes 15, and 15 stays.
      hour += 12;
    }
    if (hour > 23 || minute_ > 59 || second_ > 59) Fail("no such time of day");
    return local_days{date} + hours{hour} + minutes{minute_} + seconds{second_} + microseconds{microseconds_};
  }

  std::string_view value_;
  std::string_view format_;
  size_t v_ = 0;
  size_t f_ = 0;
  int year_ = 1, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0, microseconds_ = 0;
  bool twelveHour_ = false;
  bool pm_ = false;
};

}  // namespace

std::chrono::local_time<std::chrono::microseconds> ToolUnit::DecodeTime(std::string_view value,
                                                                        std::string_view format) {
  return TimeParser(value, format).Parse();
}
