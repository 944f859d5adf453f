// The file holds a version and one object per key naming the value's type:
//   {"version": 1,
//    "values": {"FerraLanguageSetting_SAVEKEY": {"string": "German"},
//               "volume": {"float": 0.5}, "runs": {"int": 3}}}
// Keys are written in sorted order, indented, so the file diffs well.
#include "platform/storage/settings_store.h"

#include "platform/base/log.h"
#include "platform/storage/storage.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {
namespace {

using Json = nlohmann::json;

constexpr int kVersion = SettingsStore::kVersion;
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

// A key or a value as a message shows it: a damaged file's may be megabytes long.
std::string Shortened(std::string_view text) {
  constexpr size_t kShown = 60;
  return text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
}

// What could be read of a settings file.
struct Parsed {
  Values values;
  // Something of the file will not be written back (a dropped value, the
  // keys of a newer version, or a file that is no settings file at all).
  bool partial = false;
};

// What a value is, for messages: a damaged file's may be megabytes long or
// nested without end, so it is never printed whole.
std::string Described(const Json& value) {
  switch (value.type()) {
    case Json::value_t::object: return fmt::format("an object of {} fields", value.size());
    case Json::value_t::array: return fmt::format("a list of {} values", value.size());
    case Json::value_t::string: return fmt::format("a text of {} bytes", value.get_ref<const std::string&>().size());
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::null: return "null";
    case Json::value_t::discarded: return "nothing";
    default: return "a number";
  }
}

// An entry as messages show it: its kind's name and what its value is.
std::string DescribedEntry(const Json& entry) {
  if (!entry.is_object() || entry.size() != 1) return Described(entry);
  return fmt::format("{{\"{}\": {}}}", Shortened(entry.begin().key()), Described(entry.begin().value()));
}

// The document, with every value of "values" nested deeper than the bound
// left out and its key put in `tooDeep`. The parser itself does not recurse;
// what would is everything done later with a value nested without end.
Json ParseBounded(const std::string& text, std::set<std::string, std::less<>>& tooDeep) {
  // The depth of a setting's key: inside the top object and its "values".
  constexpr int kSettingDepth = 2;
  std::string setting;
  bool inValues = false;
  const auto bound = [&](int depth, Json::parse_event_t event, Json& parsed) {
    using Event = Json::parse_event_t;
    if (event == Event::key && depth == 1) inValues = parsed.get_ref<const std::string&>() == "values";
    if (event == Event::key && depth == kSettingDepth && inValues) setting = parsed.get_ref<const std::string&>();
    const bool opens = event == Event::object_start || event == Event::array_start;
    if (!opens || depth < SettingsStore::kMaxValueDepth) return true;
    if (inValues) tooDeep.insert(setting);
    return false;
  };
  return Json::parse(text, bound, /*allow_exceptions=*/false);
}

Parsed Parse(const std::string& text, const std::string& file) {
  Parsed parsed;
  std::set<std::string, std::less<>> tooDeep;
  const Json document = ParseBounded(text, tooDeep);
  const auto values = document.is_object() ? document.find("values") : document.end();
  if (document.is_discarded() || values == document.end() || !values->is_object()) {
    Log::Warning("the settings file '{}' {}; starting with no settings", file,
                 document.is_discarded() ? "is not valid JSON" : "has no \"values\" object");
    parsed.partial = true;
    return parsed;
  }
  for (const std::string& key : tooDeep)
    Log::Warning("the settings file '{}': the setting '{}' is dropped: its value is nested deeper than {} levels", file,
                 Shortened(key), SettingsStore::kMaxValueDepth);
  parsed.partial = !tooDeep.empty();
  const auto versionEntry = document.find("version");
  const std::optional<int> version = versionEntry == document.end() ? std::nullopt : ToInt(*versionEntry);
  const bool newer = version && *version > kVersion;
  if (newer) {
    Log::Warning("the settings file '{}' is of the newer version {}; the settings this version knows are read", file,
                 *version);
    parsed.partial = true;
  } else if (version != kVersion) {
    Log::Warning("the settings file '{}' has no \"version\" {}; reading what it holds", file, kVersion);
    parsed.partial = true;
  }
  size_t unknown = 0;
  for (const auto& [key, entry] : values->items()) {
    if (tooDeep.contains(key)) continue;  // said above
    if (auto value = ToValue(entry)) {
      parsed.values.emplace(key, std::move(*value));
      continue;
    }
    parsed.partial = true;
    // A newer version may store kinds of values this one does not know.
    if (newer) {
      ++unknown;
    } else {
      Log::Warning(
          "the settings file '{}': the setting '{}' is dropped: {} is not {{\"string\": text}}, {{\"int\": n}} "
          "or {{\"float\": x}} within range",
          file, Shortened(key), DescribedEntry(entry));
    }
  }
  if (unknown > 0) Log::Info("the settings file '{}': {} settings of the newer version are left out", file, unknown);
  return parsed;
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
  const auto text = Files::ReadText(file_, kMaxFileBytes);
  if (!text) {
    // What it holds may still be good: it is left alone, and never overwritten.
    memoryOnly_ = true;
    Log::Warning("the settings file '{}' cannot be read; it is left as it is and the settings are kept in memory only",
                 file_.string());
    return;
  }
  // The temporary files of a save that a crash cut short.
  Files::RemoveInterruptedWrites(file_.parent_path(), file_.filename().string());
  Parsed parsed = Parse(*text, file_.string());
  values_ = std::move(parsed.values);
  keepCopy_ = parsed.partial;
}

bool SettingsStore::KeepBadCopy() {
  const std::string prefix = file_.filename().string() + ".corrupt-";
  // Copies are numbered from 1; other names that look alike are not ours.
  constexpr int kLastNumber = 1'000'000'000;
  std::vector<std::pair<int, std::filesystem::path>> copies;
  for (const auto& copy : Files::ListFiles(file_.parent_path())) {
    const std::string name = copy.filename().string();
    if (!name.starts_with(prefix)) continue;
    int number = 0;
    const char* digits = name.c_str() + prefix.size();
    const char* end = name.c_str() + name.size();
    const auto [parsed, error] = std::from_chars(digits, end, number);
    if (error == std::errc() && parsed == end && number > 0 && number < kLastNumber) copies.emplace_back(number, copy);
  }
  std::sort(copies.begin(), copies.end());
  const int next = copies.empty() ? 1 : copies.back().first + 1;
  // The oldest copies make room for the newest.
  for (size_t i = 0; i + kMaxBadCopies <= copies.size(); ++i) Files::Delete(copies[i].second);
  const std::filesystem::path copy = file_.string() + ".corrupt-" + std::to_string(next);
  if (!Files::Copy(file_, copy)) {
    Log::Warning("the settings file '{}' is not rewritten: it could not be kept as '{}' first", file_.string(),
                 copy.string());
    return false;
  }
  Log::Warning("the settings file '{}' is kept as '{}' before it is rewritten", file_.string(), copy.string());
  return true;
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
  unsaved_ = true;
  if (memoryOnly_) return false;  // said when the file was read
  if (keepCopy_ && Files::Exists(file_)) {
    if (!KeepBadCopy()) return false;
  }
  keepCopy_ = false;
  Json values = Json::object();
  for (const auto& [key, value] : values_) values[key] = ToJson(value);
  Json document = Json::object();
  document["version"] = kVersion;
  document["values"] = std::move(values);
  if (Files::WriteText(file_, document.dump(2) + "\n")) {
    unsaved_ = false;
    return true;
  }
  Log::Warning("the settings were not saved to '{}'; the file keeps what it held before", file_.string());
  return false;
}

}  // namespace platform
