/*
 * Turns an object's fields into a flat list of entries and back, with a binary and an XML form of
 * that list. The object's own Transfer function drives both directions: a Recorder appends an
 * entry per call, and a Replayer hands the entries back in the same order. Lists and structs are
 * not nested in memory; begin and end entries bracket their contents. Both forms write references
 * as object ids, looked up in the registry when read, so they carry no contents of the referenced
 * objects. Any mismatch or malformed input throws std::runtime_error through Malformed.
 */
#include "libs/services/legacy/field_record.h"

#include "platform/base/from_chars.h"
#include "platform/base/object_registry.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cstring>
#include <stdexcept>

using platform::Object;
using platform::RefBase;

namespace {

// The numeric values are part of the byte form and also index kKindNames. Inserting or reordering
// a kind changes what existing bytes mean and needs the same change in the name table.
enum class Kind : std::uint8_t {
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Color32,
  Rect,
  Reference,
  ListBegin,
  ListEnd,
  StructBegin,
  StructEnd,
};
// Counted from the last enumerator, so StructEnd has to stay last: FromBytes refuses kinds at or
// above this number.
constexpr auto kKinds = static_cast<size_t>(Kind::StructEnd) + 1;

// Element names of the XML form; lists and structs close theirs.
constexpr std::array<std::string_view, kKinds> kKindNames = {
    "bool",  "int",     "float", "string",    "vector2", "vector3", "vector4", "quaternion",
    "color", "color32", "rect",  "reference", "list",    "",        "struct",  ""};

// Number of entries of Entry::floats a kind uses. The 0 for the rest matters: in the byte form's
// default branches it makes ListEnd, StructBegin and StructEnd write and read nothing beyond kind
// and name.
size_t FloatCount(Kind kind) {
  switch (kind) {
    case Kind::Float: return 1;
    case Kind::Vector2: return 2;
    case Kind::Vector3: return 3;
    case Kind::Vector4:
    case Kind::Quaternion:
    case Kind::Color:
    case Kind::Rect: return 4;
    default: return 0;
  }
}

[[noreturn]] void Malformed(const std::string& why) { throw std::runtime_error("FieldRecord: " + why); }

}  // namespace

// One recorded step. Which members carry the value depends on kind, and the others keep their
// defaults. Position in the list carries the structure, so entries must not be reordered.
struct FieldRecord::Entry {
  Kind kind = Kind::Bool;
  std::string name;
  std::string text;               // String
  std::array<float, 4> floats{};  // Float and the vector kinds
  std::int64_t integer = 0;       // Bool, Int, Color32 (packed r, g, b, a from the low byte), ListBegin (count)
  RefBase object;                 // Reference
};

// Defaulted here, after Entry is defined, because destroying or moving a vector of entries needs
// the complete type.
FieldRecord::FieldRecord() = default;
FieldRecord::~FieldRecord() = default;
FieldRecord::FieldRecord(FieldRecord&&) noexcept = default;
FieldRecord& FieldRecord::operator=(FieldRecord&&) noexcept = default;

namespace {

using Entry = FieldRecord::Entry;

// The writing side: appends to the caller's vector, which must outlive it. The parameters are
// mutable references because reading uses the same interface; nothing here changes them.
class Recorder final : public platform::FieldTransfer {
 public:
  explicit Recorder(std::vector<Entry>& out) : out_(out) {}
  bool Reading() const override { return false; }
  void Value(const char* name, bool& v) override { Push(Kind::Bool, name).integer = v ? 1 : 0; }
  void Value(const char* name, int& v) override { Push(Kind::Int, name).integer = v; }
  void Value(const char* name, float& v) override { Floats(Kind::Float, name, {v}); }
  void Value(const char* name, std::string& v) override { Push(Kind::String, name).text = v; }
  void Value(const char* name, platform::Vector2& v) override { Floats(Kind::Vector2, name, {v.x, v.y}); }
  void Value(const char* name, platform::Vector3& v) override { Floats(Kind::Vector3, name, {v.x, v.y, v.z}); }
  void Value(const char* name, platform::Vector4& v) override { Floats(Kind::Vector4, name, {v.x, v.y, v.z, v.w}); }
  void Value(const char* name, platform::Quaternion& q) override {
    Floats(Kind::Quaternion, name, {q.x, q.y, q.z, q.w});
  }
  void Value(const char* name, platform::Color& c) override { Floats(Kind::Color, name, {c.r, c.g, c.b, c.a}); }
  void Value(const char* name, platform::Color32& c) override {
    // Channel r goes in the lowest byte: r=1, g=2, b=3, a=4 packs to 0x04030201. Alpha is widened
    // first because an alpha of 128 or more shifted by 24 would not fit a 32-bit int.
    Push(Kind::Color32, name).integer = c.r | c.g << 8 | c.b << 16 | static_cast<std::int64_t>(c.a) << 24;
  }
  void Value(const char* name, platform::Rect& r) override { Floats(Kind::Rect, name, {r.x, r.y, r.width, r.height}); }
  Object* Reference(const char* name, Object* current, const platform::TypeInfo&) override {
    Push(Kind::Reference, name).object = RefBase(current);
    // Returns the same object, so recording leaves the field pointing where it did.
    return current;
  }
  bool BeginList(const char* name, size_t& count) override {
    // Stores the element count so that replay can announce it before the elements arrive.
    Push(Kind::ListBegin, name).integer = static_cast<std::int64_t>(count);
    return true;
  }
  // End entries have an empty name, and the Replayer and the XML reader rely on that to match
  // them.
  void EndList() override { Push(Kind::ListEnd, ""); }
  bool BeginStruct(const char* name) override {
    Push(Kind::StructBegin, name);
    return true;
  }
  void EndStruct() override { Push(Kind::StructEnd, ""); }

 private:
  // Appends an entry and returns it for filling in. The reference is good until the next Push,
  // which may reallocate the vector.
  Entry& Push(Kind kind, const char* name) {
    Entry& entry = out_.emplace_back();
    entry.kind = kind;
    entry.name = name;
    return entry;
  }
  // Unused slots stay 0. At most four values fit, the size of Entry::floats.
  void Floats(Kind kind, const char* name, std::initializer_list<float> values) {
    Entry& entry = Push(kind, name);
    std::copy(values.begin(), values.end(), entry.floats.begin());
  }
  std::vector<Entry>& out_;
};

// The reading side: each call takes the next entry and overwrites the field with it. It keeps
// references to the entries and the remap function, so both must outlive it, and it serves a
// single pass because next_ is not rewound.
class Replayer final : public platform::FieldTransfer {
 public:
  Replayer(const std::vector<Entry>& entries, const FieldRecord::Remap& remap) : entries_(entries), remap_(remap) {}
  bool Reading() const override { return true; }
  void Value(const char* name, bool& v) override { v = Next(Kind::Bool, name).integer != 0; }
  void Value(const char* name, int& v) override { v = static_cast<int>(Next(Kind::Int, name).integer); }
  void Value(const char* name, float& v) override { v = Next(Kind::Float, name).floats[0]; }
  void Value(const char* name, std::string& v) override { v = Next(Kind::String, name).text; }
  void Value(const char* name, platform::Vector2& v) override {
    const auto& f = Next(Kind::Vector2, name).floats;
    v = {f[0], f[1]};
  }
  void Value(const char* name, platform::Vector3& v) override {
    const auto& f = Next(Kind::Vector3, name).floats;
    v = {f[0], f[1], f[2]};
  }
  void Value(const char* name, platform::Vector4& v) override {
    const auto& f = Next(Kind::Vector4, name).floats;
    v = {f[0], f[1], f[2], f[3]};
  }
  void Value(const char* name, platform::Quaternion& q) override {
    const auto& f = Next(Kind::Quaternion, name).floats;
    q = {f[0], f[1], f[2], f[3]};
  }
  void Value(const char* name, platform::Color& c) override {
    const auto& f = Next(Kind::Color, name).floats;
    c = {f[0], f[1], f[2], f[3]};
  }
  void Value(const char* name, platform::Color32& c) override {
    const auto packed = static_cast<std::uint32_t>(Next(Kind::Color32, name).integer);
    // The casts to uint8_t keep the low byte after each shift, undoing the recorder's packing:
    // 0x04030201 gives 1, 2, 3, 4.
    c = {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
         static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 24)};
  }
  void Value(const char* name, platform::Rect& r) override {
    const auto& f = Next(Kind::Rect, name).floats;
    r = {f[0], f[1], f[2], f[3]};
  }
  Object* Reference(const char* name, Object* current, const platform::TypeInfo&) override {
    // The remap function decides what the field will hold, given the recorded object and the one
    // now in the field. A deep copy returns a copy here; the byte and XML copies return the
    // recorded object.
    return remap_(Next(Kind::Reference, name).object.GetObject(), current);
  }
  bool BeginList(const char* name, size_t& count) override {
    // Overwrites the caller's count with the recorded one; the entries that follow are the
    // elements of that many items.
    count = static_cast<size_t>(Next(Kind::ListBegin, name).integer);
    return true;
  }
  void EndList() override { Next(Kind::ListEnd, ""); }
  bool BeginStruct(const char* name) override {
    Next(Kind::StructBegin, name);
    return true;
  }
  void EndStruct() override { Next(Kind::StructEnd, ""); }

  // Called after the transfer to catch entries left over. The opposite case, more fields than
  // entries, is caught in Next. The object has already been written to when either throws.
  void Finish() const {
    if (next_ != entries_.size()) Malformed("the object has fewer fields than were recorded");
  }

 private:
  const Entry& Next(Kind kind, const char* name) {
    if (next_ >= entries_.size()) Malformed(fmt::format("no recorded value left for field \"{}\"", name));
    const Entry& entry = entries_[next_++];
    // Kind and name must both match, so a field renamed, retyped or moved since recording is
    // refused instead of receiving another field's value. An Int "hp" does not fit a recorded
    // Float "hp".
    if (entry.kind != kind || entry.name != name)
      Malformed(fmt::format("field \"{}\" does not fit the recorded field \"{}\"", name, entry.name));
    return entry;
  }
  const std::vector<Entry>& entries_;
  const FieldRecord::Remap& remap_;
  size_t next_ = 0;
};

// ---- bytes -----------------------------------------------------------------

constexpr std::string_view kMagic = "FRC1";

// Writes the low bytes first whatever the machine's byte order: the value 0x0102 in 4 bytes
// becomes 02 01 00 00. At most 8 bytes may be asked for, since a shift of 64 is undefined.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
// A 4-byte length followed by the raw bytes. There is no terminator, so text containing zero bytes
// survives.
void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
  Put(out, text.size(), 4);
  out.insert(out.end(), text.begin(), text.end());
}

// A cursor over bytes that the caller keeps alive. Every read goes through Need first, so at_
// never passes the end.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Get(int n) {
    Need(static_cast<size_t>(n));
    std::uint64_t value = 0;
    // The widening comes before the shift; a byte promoted to int could not be shifted by 32 or
    // more.
    for (int i = 0; i < n; ++i) value |= static_cast<std::uint64_t>(bytes_[at_++]) << (8 * i);
    return value;
  }
  std::string Text() {
    const auto size = static_cast<size_t>(Get(4));
    // Checked before the string is built, so a length larger than the remaining input throws
    // instead of reading beyond it.
    Need(size);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), size);
    at_ += size;
    return text;
  }
  bool Done() const { return at_ == bytes_.size(); }

 private:
  void Need(size_t n) const {
    // Compares with what remains instead of adding n to at_, so a very large n cannot wrap around.
    if (bytes_.size() - at_ < n) Malformed("the bytes end early");
  }
  std::span<const std::uint8_t> bytes_;
  size_t at_ = 0;
};

// Copies the bit pattern rather than converting the number, so the byte form returns the same
// float, negative zero included. memcpy avoids the undefined behaviour of a pointer cast.
std::uint32_t FloatBits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
float BitsFloat(std::uint64_t bits) {
  const auto narrow = static_cast<std::uint32_t>(bits);
  float value = 0;
  std::memcpy(&value, &narrow, sizeof value);
  return value;
}

// ---- XML -------------------------------------------------------------------

std::string Escape(std::string_view text) {
  // The escapes are what lets XmlReader find boundaries by a plain search: text ends at the next
  // '<' and an attribute at the next '"', so neither may appear raw.
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // XML parsers turn a raw CR into LF; a character reference survives that.
      case '\r': out += "&#13;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out.push_back(text[i]);
      continue;
    }
    // The entity is the part between '&' and ';', so "&lt;" gives "lt". A '&' without a later ';'
    // is an error.
    const size_t end = text.find(';', i);
    if (end == std::string_view::npos) Malformed("an unfinished character reference");
    const std::string_view entity = text.substr(i + 1, end - i - 1);
    if (entity == "amp")
      out.push_back('&');
    else if (entity == "lt")
      out.push_back('<');
    else if (entity == "gt")
      out.push_back('>');
    else if (entity == "quot")
      out.push_back('"');
    else if (entity == "apos")
      out.push_back('\'');
    else if (entity.size() > 1 && entity[0] == '#') {
      // Decimal references up to 127 are accepted, as these are one byte in UTF-8. "&#13;" gives a
      // CR, while "&#x41;" is refused because parsing stops at the 'x'.
      unsigned code = 0;
      const auto [p, error] = std::from_chars(entity.data() + 1, entity.data() + entity.size(), code);
      if (error != std::errc() || p != entity.data() + entity.size() || code > 0x7F)
        Malformed("an unknown character reference");
      out.push_back(static_cast<char>(code));
    } else {
      Malformed("an unknown entity &" + std::string(entity) + ";");
    }
    // Lands on the ';', and the loop's increment then steps past it.
    i = end;
  }
  return out;
}

// Takes one number off the front of text and advances the view past it, so repeated calls read a
// list: "1.5 2" gives 1.5 and leaves " 2" for the next call.
template <class Number>
Number ParseNumber(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  Number value{};
  const auto [end, error] = platform::FromChars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) Malformed("expected a number, found \"" + std::string(text) + "\"");
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return value;
}

// Reads the elements of the form ToXml writes: a declaration, a root, and
// field elements with a name (and lists a count) holding text or elements.
class XmlReader {
 public:
  explicit XmlReader(std::string_view xml) : xml_(xml) {}

  // The declaration is optional and the root may have any name, provided its closing tag matches.
  // After the root only whitespace may follow. The root itself makes no entry; its children become
  // the record.
  std::vector<Entry> Read() {
    Skip();
    if (xml_.substr(at_, 5) == "<?xml") {
      at_ = xml_.find("?>", at_);
      if (at_ == std::string_view::npos) Malformed("an unfinished XML declaration");
      at_ += 2;
    }
    Skip();
    const Tag root = OpenTag();
    std::vector<Entry> entries;
    ReadChildren(root.element, entries);
    Skip();
    if (at_ != xml_.size()) Malformed("text after the root element");
    return entries;
  }

 private:
  // An opening tag as read; attributes that were absent leave their strings empty. empty is set
  // for the "/>" form, which has no content and no closing tag.
  struct Tag {
    std::string element;
    std::string name;
    std::string count;
    bool empty = false;
  };

  void Skip() {
    while (at_ < xml_.size() && std::strchr(" \t\r\n", xml_[at_]) != nullptr) ++at_;
  }

  Tag OpenTag() {
    if (at_ >= xml_.size() || xml_[at_] != '<') Malformed("expected an element");
    ++at_;
    Tag tag;
    tag.element = Word();
    // Reads attributes until the tag ends. They may come in any order, and those other than name
    // and count are parsed and dropped. Word throws when nothing can be read, so the loop cannot
    // stall at the end of the text.
    for (;;) {
      Skip();
      if (xml_.substr(at_, 2) == "/>") {
        at_ += 2;
        tag.empty = true;
        return tag;
      }
      if (at_ < xml_.size() && xml_[at_] == '>') {
        ++at_;
        return tag;
      }
      const std::string attribute = Word();
      if (xml_.substr(at_, 2) != "=\"") Malformed("expected =\" after " + attribute);
      at_ += 2;
      const size_t close = xml_.find('"', at_);
      if (close == std::string_view::npos) Malformed("an unclosed attribute");
      std::string value = Unescape(xml_.substr(at_, close - at_));
      at_ = close + 1;
      if (attribute == "name") tag.name = std::move(value);
      if (attribute == "count") tag.count = std::move(value);
    }
  }

  std::string Word() {
    const size_t start = at_;
    while (at_ < xml_.size() && (std::isalnum(static_cast<unsigned char>(xml_[at_])) || xml_[at_] == '_')) ++at_;
    if (at_ == start) Malformed("expected a name");
    return std::string(xml_.substr(start, at_ - start));
  }

  // Matches the exact spelling ToXml writes: "</list >" with a space is refused.
  void CloseTag(const std::string& element) {
    const std::string close = "</" + element + ">";
    if (xml_.substr(at_, close.size()) != close) Malformed("expected " + close);
    at_ += close.size();
  }

  // Calls ReadElement until the parent's closing tag, and ReadElement calls back here for lists
  // and structs, so recursion follows the nesting. If the text ends first, OpenTag throws.
  void ReadChildren(const std::string& parent, std::vector<Entry>& entries) {
    for (;;) {
      Skip();
      if (xml_.substr(at_, 2) == "</") {
        CloseTag(parent);
        return;
      }
      ReadElement(entries);
    }
  }

  void ReadElement(std::vector<Entry>& entries) {
    const Tag tag = OpenTag();
    // The position in the name table is the Kind value. The blank names of ListEnd and StructEnd
    // mark kinds that have no element of their own.
    const auto* found = std::find(kKindNames.begin(), kKindNames.end(), tag.element);
    if (tag.element.empty() || found == kKindNames.end()) Malformed("an unknown element <" + tag.element + ">");
    Entry entry;
    entry.kind = static_cast<Kind>(found - kKindNames.begin());
    entry.name = tag.name;
    if (entry.kind == Kind::ListBegin || entry.kind == Kind::StructBegin) {
      if (entry.kind == Kind::ListBegin) {
        std::string_view count = tag.count;
        // The count comes from the attribute, not from counting children, because one item of a
        // list of structs spans several entries.
        entry.integer = static_cast<std::int64_t>(ParseNumber<std::uint64_t>(count));
      }
      const Kind end = entry.kind == Kind::ListBegin ? Kind::ListEnd : Kind::StructEnd;
      // Pushed before the children are read, so that the entries come out in the order the
      // Recorder made them.
      entries.push_back(std::move(entry));
      if (!tag.empty) ReadChildren(tag.element, entries);
      // The closing entry is added for the "/>" form too, since the Replayer expects an end for
      // every begin.
      Entry closing;
      closing.kind = end;
      entries.push_back(std::move(closing));
      return;
    }
    std::string text;
    if (!tag.empty) {
      // Leaf elements hold plain text, so the next '<' has to start their closing tag.
      const size_t close = xml_.find('<', at_);
      if (close == std::string_view::npos) Malformed("an unfinished element");
      text = Unescape(xml_.substr(at_, close - at_));
      at_ = close;
      CloseTag(tag.element);
    }
    // A view into text that ParseNumber shortens while text stays whole.
    std::string_view rest = text;
    switch (entry.kind) {
      case Kind::String: entry.text = text; break;
      case Kind::Bool:
        // Just the two exact words are accepted. The comma expression gives the throwing branch an
        // int type so that the conditional compiles.
        entry.integer = text == "true" ? 1 : text == "false" ? 0 : (Malformed("a bool: " + text), 0);
        break;
      case Kind::Int: entry.integer = ParseNumber<std::int64_t>(rest); break;
      case Kind::Reference: {
        const auto id = ParseNumber<std::uint64_t>(rest);
        // Id 0 stands for no object. Other ids are looked up among the objects registered in the
        // running process.
        entry.object = RefBase(id == 0 ? nullptr : platform::ObjectRegistry::Instance().Find(id));
        break;
      }
      case Kind::Color32: {
        std::int64_t packed = 0;
        // The mask keeps each channel inside its own byte, so a number above 255 cannot spill into
        // the next one. "1 2 3 4" packs to 0x04030201.
        for (int i = 0; i < 4; ++i) packed |= (ParseNumber<std::int64_t>(rest) & 0xFF) << (8 * i);
        entry.integer = packed;
        break;
      }
      default:
        for (size_t i = 0; i < FloatCount(entry.kind); ++i) entry.floats[i] = ParseNumber<float>(rest);
    }
    entries.push_back(std::move(entry));
  }

  std::string_view xml_;
  size_t at_ = 0;
};

}  // namespace

// Runs the transfer once with a Recorder that writes straight into the new record's entries.
FieldRecord FieldRecord::Of(const Transfer& transfer) {
  FieldRecord record;
  Recorder recorder(record.entries_);
  transfer(recorder);
  return record;
}

// The transfer must visit the same fields in the same order as when recording. Finish comes last,
// as leftover entries can be recognised only once the transfer is done.
void FieldRecord::ReplayInto(const Transfer& transfer, const Remap& remap) const {
  Replayer replayer(entries_, remap);
  transfer(replayer);
  replayer.Finish();
}

// After the magic, an entry is one byte of kind, the name with its length, and the value. An Int
// "hp" of 5 takes 1 + 4 + 2 + 8 = 15 bytes. A change here needs the same change in FromBytes.
std::vector<std::uint8_t> FieldRecord::ToBytes() const {
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  for (const Entry& entry : entries_) {
    out.push_back(static_cast<std::uint8_t>(entry.kind));
    PutText(out, entry.name);
    switch (entry.kind) {
      case Kind::Bool:
      case Kind::Int:
      case Kind::Color32:
      case Kind::ListBegin: Put(out, static_cast<std::uint64_t>(entry.integer), 8); break;
      case Kind::String: PutText(out, entry.text); break;
      case Kind::Reference: {
        const Object* object = entry.object.GetObject();
        // An absent object is written as id 0, which FromBytes turns back into an empty reference.
        Put(out, object != nullptr ? object->Id() : 0, 8);
        break;
      }
      default:
        for (size_t i = 0; i < FloatCount(entry.kind); ++i) Put(out, FloatBits(entry.floats[i]), 4);
    }
  }
  return out;
}

FieldRecord FieldRecord::FromBytes(std::span<const std::uint8_t> bytes) {
  // The size is compared first so that memcmp does not read past a short input.
  if (bytes.size() < kMagic.size() || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
    Malformed("not a field record");
  ByteReader reader(bytes.subspan(kMagic.size()));
  FieldRecord record;
  // No entry count is stored, so reading goes on until the bytes are used up exactly; a partial
  // last entry throws in Need.
  while (!reader.Done()) {
    Entry entry;
    const auto kind = reader.Get(1);
    // Tested before the cast, because ToXml later uses the kind as an index into the name table.
    if (kind >= kKinds) Malformed("an unknown entry kind");
    entry.kind = static_cast<Kind>(kind);
    entry.name = reader.Text();
    switch (entry.kind) {
      case Kind::Bool:
      case Kind::Int:
      case Kind::Color32:
      case Kind::ListBegin: entry.integer = static_cast<std::int64_t>(reader.Get(8)); break;
      case Kind::String: entry.text = reader.Text(); break;
      case Kind::Reference: {
        const std::uint64_t id = reader.Get(8);
        entry.object = RefBase(id == 0 ? nullptr : platform::ObjectRegistry::Instance().Find(id));
        break;
      }
      default:
        for (size_t i = 0; i < FloatCount(entry.kind); ++i) entry.floats[i] = BitsFloat(reader.Get(4));
    }
    record.entries_.push_back(std::move(entry));
  }
  return record;
}

std::string FieldRecord::ToXml(std::string_view rootName) const {
  std::string out = fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<{}>\n", rootName);
  // The elements still open, innermost last. It supplies the closing names and the indentation: a
  // top-level field is indented by 2 spaces, a field inside one list by 4.
  std::vector<std::string_view> open;
  for (const Entry& entry : entries_) {
    const std::string indent((open.size() + 1) * 2, ' ');
    const std::string_view element = kKindNames[static_cast<size_t>(entry.kind)];
    switch (entry.kind) {
      case Kind::ListBegin:
        out += fmt::format("{}<list name=\"{}\" count=\"{}\">\n", indent, Escape(entry.name), entry.integer);
        open.push_back("list");
        // Inside the switch, continue moves on to the next entry and so skips the leaf output
        // below.
        continue;
      case Kind::StructBegin:
        out += fmt::format("{}<struct name=\"{}\">\n", indent, Escape(entry.name));
        open.push_back("struct");
        continue;
      case Kind::ListEnd:
      case Kind::StructEnd:
        if (open.empty()) Malformed("a list or struct closed twice");
        // The size is read before the pop, so the closing tag lines up with its opening one: 2
        // spaces for a top-level list.
        out += fmt::format("{}</{}>\n", std::string(open.size() * 2, ' '), open.back());
        open.pop_back();
        continue;
      default: break;
    }
    std::string text;
    switch (entry.kind) {
      case Kind::Bool: text = entry.integer != 0 ? "true" : "false"; break;
      case Kind::Int: text = std::to_string(entry.integer); break;
      case Kind::String: text = Escape(entry.text); break;
      case Kind::Reference: {
        const Object* object = entry.object.GetObject();
        text = std::to_string(object != nullptr ? object->Id() : 0);
        break;
      }
      case Kind::Color32:
        text = fmt::format("{} {} {} {}", entry.integer & 0xFF, entry.integer >> 8 & 0xFF, entry.integer >> 16 & 0xFF,
                           entry.integer >> 24 & 0xFF);
        break;
      default:
        // fmt writes the shortest text that reads back as the same float, so 0.1f becomes "0.1"
        // and loses nothing. It uses '.' whatever the locale.
        for (size_t i = 0; i < FloatCount(entry.kind); ++i) text += fmt::format("{}{}", i ? " " : "", entry.floats[i]);
    }
    out += fmt::format("{}<{} name=\"{}\">{}</{}>\n", indent, element, Escape(entry.name), text, element);
  }
  out += fmt::format("</{}>\n", rootName);
  return out;
}

// The reader collects into its own vector, so malformed XML throws before any entry reaches the
// record.
FieldRecord FieldRecord::FromXml(std::string_view xml) {
  FieldRecord record;
  record.entries_ = XmlReader(xml).Read();
  return record;
}
