/*
 * Moves the fields of an object between C++ values and a JSON tree, one named field at a time. The
 * reader and the writer both keep a stack whose top is the list or struct being worked on, and
 * each successful BeginList or BeginStruct must be matched by its end call. The reader's value
 * methods find their JSON through Next, which also builds the pointer text that errors carry. A
 * missing field leaves the caller's value as it was, a value of the wrong kind throws FieldError,
 * and a number too large for its type is clamped with a warning.
 */
#include "platform/scene/json_fields.h"

#include "platform/base/type_registry.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace platform {

using nlohmann::json;

namespace {

std::string Describe(const json& value) { return value.type_name(); }

// Gives -1 for anything that is not a hexadecimal digit, which the caller must test before
// combining two digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Escapes in a single pass, so the tilde of an escape just written is not escaped again: "a/b~c"
// becomes "a~1b~0c".
std::string PointerToken(std::string_view name) {
  std::string token;
  for (const char c : name) {
    if (c == '~') {
      token += "~0";
    } else if (c == '/') {
      token += "~1";
    } else {
      token += c;
    }
  }
  return token;
}

std::string TextPosition(const std::string& text, size_t byteOffset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < byteOffset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return fmt::format("line {}, column {}", line, column);
}

// --- reader ---------------------------------------------------------------------

JsonFieldReader::JsonFieldReader(const json& fields, std::string where, ReferenceResolver resolver, std::string origin)
    : resolver_(std::move(resolver)), origin_(std::move(origin)) {
  if (!fields.is_object()) throw FieldError(where, "expected an object, found " + Describe(fields));
  // The frame stores only the address of the JSON, so the tree must outlive the reader and stay
  // unchanged while it reads.
  stack_.push_back({&fields, std::move(where), 0});
}

// In a list the name is ignored and each call moves on by one element, even past the end, so the
// order of calls decides what is read. In an object the order of calls does not matter.
const json* JsonFieldReader::Next(const char* name, std::string& where) {
  Frame& top = stack_.back();
  if (top.node->is_array()) {
    const size_t index = top.nextIndex++;
    where = top.where + "/" + std::to_string(index);
    return index < top.node->size() ? &(*top.node)[index] : nullptr;
  }
  auto it = top.node->find(name);
  where = top.where + "/" + name;
  // Only the outermost object is tracked, so an unknown member inside a nested struct never shows
  // up in UnreadFields.
  if (stack_.size() == 1) consumed_.insert(name);
  return it == top.node->end() ? nullptr : &*it;
}

// Looks without consuming: in a list it tells whether an element is left to read, whatever the
// name.
bool JsonFieldReader::Has(const char* name) const {
  const Frame& top = stack_.back();
  if (top.node->is_array()) return top.nextIndex < top.node->size();
  return top.node->contains(name);
}

std::string JsonFieldReader::PlaceOf(const char* name) const {
  const Frame& top = stack_.back();
  // Next has already moved past the element just read, hence the step back: after the first read
  // nextIndex is 1 and the place ends in "/0". Before any read it also names element 0.
  if (top.node->is_array()) return top.where + "/" + std::to_string(top.nextIndex == 0 ? 0 : top.nextIndex - 1);
  if (*name == '\0') return top.where;
  return top.where + "/" + name;
}

void JsonFieldReader::Report(LogLevel level, const char* name, std::string_view problem) {
  ReportAt(level, PlaceOf(name), problem);
}

void JsonFieldReader::ReportAt(LogLevel level, const std::string& place, std::string_view problem) const {
  if (origin_.empty()) {
    Log::Write(level, fmt::format("at {}: {}", place, problem));
  } else {
    Log::Write(level, fmt::format("{}: at {}: {}", origin_, place, problem));
  }
}

// A number beyond its type's range is brought to the nearest value of the
// type (converting it as it is would be undefined), with a warning.
float JsonFieldReader::ToFloat(const json& value, const std::string& where) const {
  if (!value.is_number()) throw FieldError(where, "expected a number, found " + Describe(value));
  const auto number = value.get<double>();
  // The range is checked as a double, before narrowing: 1e39 fails this test and ends up as
  // FLT_MAX.
  if (std::fabs(number) <= FLT_MAX) return static_cast<float>(number);
  const float nearest = number > 0 ? FLT_MAX : -FLT_MAX;
  ReportAt(LogLevel::Warning, where, fmt::format("{} is beyond the range of a float; using {}", number, nearest));
  return nearest;
}

int JsonFieldReader::ToInt(const json& value, const std::string& where) const {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  double number = 0;
  // Unsigned comes first because the library also counts unsigned numbers as integers, and one
  // above the int64 range would not survive being read as int64.
  if (value.is_number_unsigned()) {
    const auto whole = value.get<std::uint64_t>();
    if (whole <= static_cast<std::uint64_t>(INT32_MAX)) return static_cast<int>(whole);
    number = static_cast<double>(whole);
  } else if (value.is_number_integer()) {
    const auto whole = value.get<std::int64_t>();
    if (whole >= INT32_MIN && whole <= INT32_MAX) return static_cast<int>(whole);
    number = static_cast<double>(whole);
  } else if (value.is_number_float()) {
    // A whole number written with a fraction or an exponent ("3.0", "1e3").
    number = value.get<double>();
    // 2.5 is refused here, while 1e3 passes and becomes 1000. A whole number that is too large
    // goes on to the clamp below.
    if (number != std::trunc(number)) throw FieldError(where, "expected an integer, found " + Describe(value));
    if (number >= INT32_MIN && number <= INT32_MAX) return static_cast<int>(number);
  } else {
    throw FieldError(where, "expected an integer, found " + Describe(value));
  }
  // Only numbers outside the int range get this far, so the sign alone picks the limit: 3e9 gives
  // 2147483647.
  const int nearest = number > 0 ? INT32_MAX : INT32_MIN;
  ReportAt(LogLevel::Warning, where, fmt::format("{} is beyond the range of an integer; using {}", number, nearest));
  return nearest;
}

std::vector<std::string> JsonFieldReader::UnreadFields() const {
  // Meaningful only after the transfer has run, since a field counts as read once it has been
  // asked for.
  std::vector<std::string> unread;
  for (const auto& [key, value] : stack_.front().node->items())
    if (!consumed_.contains(key)) unread.push_back(key);
  return unread;
}

void JsonFieldReader::Value(const char* name, bool& value) {
  std::string where;
  const json* v = Next(name, where);
  if (v == nullptr) return;
  // Integers are accepted as well, with any nonzero one meaning true; a fraction such as 1.0 is
  // refused.
  if (v->is_boolean()) {
    value = v->get<bool>();
  } else if (v->is_number_integer()) {
    value = v->get<long long>() != 0;
  } else {
    throw FieldError(where, "expected true or false, found " + Describe(*v));
  }
}

void JsonFieldReader::Value(const char* name, int& value) {
  std::string where;
  if (const json* v = Next(name, where)) value = ToInt(*v, where);
}

void JsonFieldReader::Value(const char* name, float& value) {
  std::string where;
  if (const json* v = Next(name, where)) value = ToFloat(*v, where);
}

void JsonFieldReader::Value(const char* name, std::string& value) {
  std::string where;
  const json* v = Next(name, where);
  if (v == nullptr) return;
  if (!v->is_string()) throw FieldError(where, "expected a string, found " + Describe(*v));
  value = v->get<std::string>();
}

// Returns false when the field is absent, leaving out unset, so callers may use it only after
// true. They pass a local array and assign afterwards, which keeps their value whole if a later
// element throws.
template <size_t N>
bool JsonFieldReader::Floats(const char* name, float (&out)[N]) {
  std::string where;
  const json* v = Next(name, where);
  if (v == nullptr) return false;
  if (!v->is_array() || v->size() != N) throw FieldError(where, fmt::format("expected an array of {} numbers", N));
  for (size_t i = 0; i < N; ++i) out[i] = ToFloat((*v)[i], where + "/" + std::to_string(i));
  return true;
}

void JsonFieldReader::Value(const char* name, Vector2& value) {
  float f[2];
  if (Floats(name, f)) value = {f[0], f[1]};
}
void JsonFieldReader::Value(const char* name, Vector3& value) {
  float f[3];
  if (Floats(name, f)) value = {f[0], f[1], f[2]};
}
void JsonFieldReader::Value(const char* name, Vector4& value) {
  float f[4];
  if (Floats(name, f)) value = {f[0], f[1], f[2], f[3]};
}
void JsonFieldReader::Value(const char* name, Quaternion& value) {
  float f[4];
  // Components come in the order x, y, z, w and need not have unit length: [0, 0, 2, 2] becomes
  // about [0, 0, 0.707, 0.707].
  if (Floats(name, f)) value = Quaternion{f[0], f[1], f[2], f[3]}.Normalized();
}
void JsonFieldReader::Value(const char* name, Color& value) {
  float f[4];
  if (Floats(name, f)) value = {f[0], f[1], f[2], f[3]};
}
void JsonFieldReader::Value(const char* name, Rect& value) {
  float f[4];
  if (Floats(name, f)) value = {f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::Value(const char* name, Color32& value) {
  std::string where;
  const json* v = Next(name, where);
  if (v == nullptr) return;
  if (v->is_string()) {
    // "#RRGGBB" or "#RRGGBBAA"
    const std::string text = v->get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
      throw FieldError(where, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    std::uint8_t channels[4] = {0, 0, 0, 255};
    // Each step takes two digits after the '#'. "#FF8000" runs three times and gives 255, 128 and
    // 0, while alpha keeps its preset 255.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
      const int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
      if (hi < 0 || lo < 0) throw FieldError(where, "bad hexadecimal digit in colour");
      channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    value = {channels[0], channels[1], channels[2], channels[3]};
    return;
  }
  if (!v->is_array() || (v->size() != 3 && v->size() != 4))
    throw FieldError(where, "expected [r, g, b, a] with channels 0-255, or \"#RRGGBBAA\"");
  std::uint8_t channels[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < v->size(); ++i) {
    const int c = ToInt((*v)[i], where + "/" + std::to_string(i));
    // Channels out of range are an error rather than clamped, unlike plain integers.
    if (c < 0 || c > 255) throw FieldError(where + "/" + std::to_string(i), "channel outside 0-255");
    channels[i] = static_cast<std::uint8_t>(c);
  }
  value = {channels[0], channels[1], channels[2], channels[3]};
}

Object* JsonFieldReader::Reference(const char* name, Object* current, const TypeInfo& expected) {
  std::string where;
  const json* v = Next(name, where);
  // Absent and null differ: an absent field keeps the current reference, an explicit null clears
  // it.
  if (v == nullptr) return current;
  if (v->is_null()) return nullptr;
  return resolver_(*v, expected, where);
}

bool JsonFieldReader::BeginList(const char* name, size_t& count) {
  std::string where;
  const json* v = Next(name, where);
  if (v == nullptr) return false;
  if (!v->is_array()) throw FieldError(where, "expected a list, found " + Describe(*v));
  count = v->size();
  // The frame is pushed only on success, so after false the caller must not call EndList, and
  // count is left untouched.
  stack_.push_back({v, where, 0});
  return true;
}

void JsonFieldReader::EndList() { stack_.pop_back(); }

bool JsonFieldReader::BeginStruct(const char* name) {
  std::string where;
  const json* v = Next(name, where);
  if (v == nullptr) return false;
  if (!v->is_object()) throw FieldError(where, "expected an object, found " + Describe(*v));
  stack_.push_back({v, where, 0});
  return true;
}

void JsonFieldReader::EndStruct() { stack_.pop_back(); }

// --- writer ---------------------------------------------------------------------

JsonFieldWriter::JsonFieldWriter() { stack_.push_back(json::object()); }

// List elements are appended and their names dropped, which matches how the reader takes them by
// position. In an object, a repeated name replaces the earlier value.
void JsonFieldWriter::Put(const char* name, json value) {
  json& top = stack_.back();
  if (top.is_array()) {
    top.push_back(std::move(value));
  } else {
    top[name] = std::move(value);
  }
}

Object* JsonFieldWriter::Reference(const char* name, Object* current, const TypeInfo&) {
  Put(name, current == nullptr ? json(nullptr) : json{{"object", current->Id()}});
  return current;
}

bool JsonFieldWriter::BeginList(const char* name, size_t&) {
  stack_.push_back(json::array());
  // The name waits here until the container is closed. The root has none, so names_ is always one
  // shorter than stack_.
  names_.emplace_back(name);
  return true;
}

void JsonFieldWriter::EndList() {
  // The finished container must leave the stack before Put runs, so that Put stores it in its
  // parent and not in itself.
  json done = std::move(stack_.back());
  stack_.pop_back();
  const std::string name = std::move(names_.back());
  names_.pop_back();
  Put(name.c_str(), std::move(done));
}

bool JsonFieldWriter::BeginStruct(const char* name) {
  stack_.push_back(json::object());
  names_.emplace_back(name);
  return true;
}

// Closing is the same for both kinds, as the container on the stack already knows whether it is an
// array or an object.
void JsonFieldWriter::EndStruct() { EndList(); }

}  // namespace platform
