// Field transfer to and from JSON: the one code path behind stage files,
// object templates, data assets and cloning. Internal to the engine layer
// (it brings in the JSON library).
#pragma once

#include "platform/base/field_transfer.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A field that cannot be read; `where` is a JSON pointer to the value.
class FieldError : public std::runtime_error {
 public:
  FieldError(std::string where, const std::string& message)
      : std::runtime_error(where.empty() ? message : where + ": " + message), where_(std::move(where)) {}
  const std::string& Where() const { return where_; }
  // "<file>: at <pointer>: <message>" (the pointer left out for the whole file).
  std::string In(std::string_view file) const {
    return where_.empty() ? fmt::format("{}: {}", file, what()) : fmt::format("{}: at {}", file, what());
  }

 private:
  std::string where_;
};

// Finds the object a reference value names ({"ref": id}, {"resource": path},
// {"object": n}); nullptr for JSON null. Throws FieldError when it cannot.
using ReferenceResolver =
    std::function<Object*(const nlohmann::json& value, const TypeInfo& expected, const std::string& where)>;

class JsonFieldReader final : public FieldTransfer {
 public:
  // `fields` is the object whose members are the fields; `where` its pointer;
  // `origin` names the file in reported problems.
  JsonFieldReader(const nlohmann::json& fields, std::string where, ReferenceResolver resolver, std::string origin = {});

  bool Reading() const override { return true; }
  bool Has(const char* name) const override;
  void Value(const char* name, bool& value) override;
  void Value(const char* name, int& value) override;
  void Value(const char* name, float& value) override;
  void Value(const char* name, std::string& value) override;
  void Value(const char* name, Vector2& value) override;
  void Value(const char* name, Vector3& value) override;
  void Value(const char* name, Vector4& value) override;
  void Value(const char* name, Quaternion& value) override;
  void Value(const char* name, Color& value) override;
  void Value(const char* name, Color32& value) override;
  void Value(const char* name, Rect& value) override;
  Object* Reference(const char* name, Object* current, const TypeInfo& expected) override;
  bool BeginList(const char* name, size_t& count) override;
  void EndList() override;
  bool BeginStruct(const char* name) override;
  void EndStruct() override;
  // Logs "<origin>: at <pointer>: <problem>".
  void Report(LogLevel level, const char* name, std::string_view problem) override;

  // The JSON pointer of the field `name` (in a list: of the element just read).
  std::string PlaceOf(const char* name) const;
  const std::string& Origin() const { return origin_; }

  // Top-level members that no field asked for (misspelt fields in a file).
  std::vector<std::string> UnreadFields() const;

 private:
  struct Frame {
    const nlohmann::json* node;
    std::string where;
    size_t nextIndex = 0;  // lists: the element read next
  };
  // The value of the named field (or the next list element), or nullptr when absent.
  const nlohmann::json* Next(const char* name, std::string& where);
  void ReportAt(LogLevel level, const std::string& place, std::string_view problem) const;
  float ToFloat(const nlohmann::json& value, const std::string& where) const;
  int ToInt(const nlohmann::json& value, const std::string& where) const;
  template <size_t N>
  bool Floats(const char* name, float (&out)[N]);

  std::vector<Frame> stack_;
  std::set<std::string, std::less<>> consumed_;
  ReferenceResolver resolver_;
  std::string origin_;
};

// Writes fields into a JSON object; references become {"object": id}.
class JsonFieldWriter final : public FieldTransfer {
 public:
  JsonFieldWriter();
  const nlohmann::json& Result() const { return stack_.front(); }

  bool Reading() const override { return false; }
  void Value(const char* name, bool& value) override { Put(name, value); }
  void Value(const char* name, int& value) override { Put(name, value); }
  void Value(const char* name, float& value) override { Put(name, value); }
  void Value(const char* name, std::string& value) override { Put(name, value); }
  void Value(const char* name, Vector2& v) override { Put(name, nlohmann::json::array({v.x, v.y})); }
  void Value(const char* name, Vector3& v) override { Put(name, nlohmann::json::array({v.x, v.y, v.z})); }
  void Value(const char* name, Vector4& v) override { Put(name, nlohmann::json::array({v.x, v.y, v.z, v.w})); }
  void Value(const char* name, Quaternion& q) override { Put(name, nlohmann::json::array({q.x, q.y, q.z, q.w})); }
  void Value(const char* name, Color& c) override { Put(name, nlohmann::json::array({c.r, c.g, c.b, c.a})); }
  void Value(const char* name, Color32& c) override { Put(name, nlohmann::json::array({c.r, c.g, c.b, c.a})); }
  void Value(const char* name, Rect& r) override { Put(name, nlohmann::json::array({r.x, r.y, r.width, r.height})); }
  Object* Reference(const char* name, Object* current, const TypeInfo& expected) override;
  bool BeginList(const char* name, size_t& count) override;
  void EndList() override;
  bool BeginStruct(const char* name) override;
  void EndStruct() override;

 private:
  void Put(const char* name, nlohmann::json value);
  std::vector<nlohmann::json> stack_;
  std::vector<std::string> names_;
};

// A member name as one token of a JSON pointer ("~" and "/" escaped).
std::string PointerToken(std::string_view name);

// "line L, column C" for a byte offset of a text, for parse errors.
std::string TextPosition(const std::string& text, size_t byteOffset);

}  // namespace platform
