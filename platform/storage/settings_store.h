// The persisted key-value store: string, integer and float values by key.
//
// Each value keeps the type it was set with; reading it as another type
// gives the default. Every change is saved at once with an atomic write, so
// a crash never loses a value that was stored before it. A file that cannot
// be read or parsed is moved aside to "<file>.corrupt" with a warning and the
// store starts empty.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class SettingsStore {
 public:
  // A stored value with its type.
  using Value = std::variant<std::string, int, float>;

  // Loads the file if there is one.
  explicit SettingsStore(std::filesystem::path file);
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;

  // A key or string that is not valid UTF-8, or a float that is not finite,
  // cannot be stored: the call logs a warning and changes nothing.
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the whole store; false (with a warning) if the file could not be
  // written, in which case the file keeps what it held before.
  bool Save();
  const std::filesystem::path& File() const { return file_; }

 private:
  template <typename T>
  const T* Find(std::string_view key) const;
  void Set(std::string_view key, Value value);
  void Load();

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace platform
