// The file holds a version and one object per key naming the value's type:
//   {"version": 1,
//    "values": {"FerraLanguageSetting_SAVEKEY": {"string": "German"},
//               "volume": {"float": 0.5}, "runs": {"int": 3}}}
// Keys are written in sorted order, indented, so the file diffs well.
#include "platform/storage/settings_store.h"

#include "platform/base/log.h"
#include "platform/storage/storage.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace platform {
namespace {

using Json = nlohmann::json;

constexpr int kVersion = 1;
constexpr const char* kStringType = "string";
constexpr const char* kIntType = "int";
constexpr const char* kFloatType = "float";

std::optional<int> ToInt(const Json& number) {
  if (number.is_number_unsigned()) {
    const auto value = number.get<std::uint64_t>();
    if (value <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(value);
  } else if (number.is_number_integer()) {
    const auto value = number.get<std::int64_t>();
    if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
  }
  return std::nullopt;
}

std::optional<float> ToFloat(const Json& number) {
  if (!number.is_number()) return std::nullopt;
  const auto value = number.get<double>();
  // Beyond the float range the conversion would be undefined.
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return std::nullopt;
  return static_cast<float>(value);
}

std::optional<SettingsStore::Value> ToValue(const Json& entry) {
  if (!entry.is_object() || entry.size() != 1) return std::nullopt;
  const std::string& type = entry.begin().key();
  const Json& content = entry.begin().value();
  if (type == kStringType && content.is_string()) return content.get<std::string>();
  if (type == kIntType) return ToInt(content);
  if (type == kFloatType) return ToFloat(content);
  return std::nullopt;
}

Json ToJson(const SettingsStore::Value& value) {
  return std::visit(
      [](const auto& content) {
        using T = std::decay_t<decltype(content)>;
        const char* type = std::is_same_v<T, std::string> ? kStringType
                           : std::is_same_v<T, int>       ? kIntType
                                                          : kFloatType;
        Json entry = Json::object();
        entry[type] = content;
        return entry;
      },
      value);
}

using Values = std::map<std::string, SettingsStore::Value, std::less<>>;

// The values of the file, or std::nullopt with the problem described.
std::optional<Values> Parse(const std::string& text, std::string& problem) {
  const Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    problem = "is not valid JSON";
    return std::nullopt;
  }
  const auto version = document.is_object() ? document.find("version") : document.end();
  if (version == document.end() || ToInt(*version) != kVersion) {
    problem = "has no \"version\" 1";
    return std::nullopt;
  }
  const auto values = document.find("values");
  if (values == document.end() || !values->is_object()) {
    problem = "has no \"values\" object";
    return std::nullopt;
  }
  Values out;
  for (const auto& [key, entry] : values->items()) {
    auto value = ToValue(entry);
    if (!value) {
      problem = "holds an unreadable value for the key '" + key + "'";
      return std::nullopt;
    }
    out.emplace(key, std::move(*value));
  }
  return out;
}

// The writer refuses strings that are not UTF-8; they are refused on the way
// in so that one bad value never blocks saving the others.
bool IsUtf8(std::string_view text) {
  try {
    (void)Json(std::string(text)).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

bool StorableKey(std::string_view key) {
  if (IsUtf8(key)) return true;
  Log::Warning("cannot store the setting '{}': the key is not valid UTF-8", key);
  return false;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void SettingsStore::Load() {
  if (!Files::Exists(file_)) return;
  std::string problem = "cannot be read";
  if (const auto text = Files::ReadText(file_)) {
    if (auto loaded = Parse(*text, problem)) {
      values_ = std::move(*loaded);
      return;
    }
  }
  // Moved aside rather than overwritten by the next save, so that whatever
  // it still holds can be recovered by hand.
  const std::filesystem::path aside = file_.string() + ".corrupt";
  Log::Warning("the settings file '{}' {}; starting with no settings, the file is kept as '{}'", file_.string(),
               problem, aside.string());
  Files::Move(file_, aside);
}

template <typename T>
const T* SettingsStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const auto* value = Find<int>(key);
  return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto* value = Find<float>(key);
  return value ? *value : defaultValue;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  if (!StorableKey(key)) return;
  if (!IsUtf8(value)) {
    Log::Warning("cannot store the setting '{}': the value is not valid UTF-8", key);
    return;
  }
  Set(key, std::string(value));
}

void SettingsStore::SetInt(std::string_view key, int value) {
  if (StorableKey(key)) Set(key, value);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  if (!StorableKey(key)) return;
  if (!std::isfinite(value)) {
    Log::Warning("cannot store the setting '{}': {} is not a finite number", key, value);
    return;
  }
  Set(key, value);
}

void SettingsStore::Set(std::string_view key, Value value) {
  if (const auto it = values_.find(key); it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
  Save();
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.contains(key); }

void SettingsStore::DeleteKey(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  Save();
}

void SettingsStore::DeleteAll() {
  values_.clear();
  Save();
}

bool SettingsStore::Save() {
  Json values = Json::object();
  for (const auto& [key, value] : values_) values[key] = ToJson(value);
  Json document = Json::object();
  document["version"] = kVersion;
  document["values"] = std::move(values);
  if (Files::WriteText(file_, document.dump(2) + "\n")) return true;
  Log::Warning("the settings were not saved to '{}'; the file keeps what it held before", file_.string());
  return false;
}

}  // namespace platform
